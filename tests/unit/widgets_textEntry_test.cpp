// How entries are found in "say.txt"/"demo.txt" images: the 80-byte line rule,
// substring headers, the full-stop end, and files of awkward shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/widgets.h"

using Lines = std::vector<std::string>;

// The first line that contains the key anywhere is the header. The lines after it are returned,
// each without its last byte, until one starts with a full stop; the line right after the header
// is exempt from that test.
TEST(TextEntry, EntryRules)
{
    struct Case {
        const char* what;
        std::string file;
        const char* key;
        Lines expected;
    };
    // With its newline this line is 101 bytes, read as 79 and 22. Each part loses its last byte,
    // an x from the first and the newline from the second, so 99 of the 100 come back.
    const std::string hundred(100, 'x');
    // The two NUL cases pass an explicit length, because a string built from a plain literal would
    // stop at the NUL.
    const Case cases[] = {
        {"six lines, header not shown, ends at the full stop",
         "001\na\nb\nc\nd\ne\nf\n.\ng\n",
         "001",
         {"a", "b", "c", "d", "e", "f"}},
        {"first line containing the digits is the header",
         "x061a\nfirst\n.\n061\nsecond\n.\n",
         "061",
         {"first"}},
        {"a text line before the wanted header counts as its header",
         "001\nsee 005 here\n.\n005\nreal\n.\n",
         "005",
         {".", "005", "real"}},
        {"line right after the header is shown even if it starts with a full stop",
         "002\n.odd\nmore\n.\nnot\n",
         "002",
         {".odd", "more"}},
        {"a 100-byte line is two reads: 79 bytes less one, then 21 bytes",
         "003\n" + hundred + "\n.\n",
         "003",
         {std::string(78, 'x'), std::string(21, 'x')}},
        {"last line without a newline loses its last byte", "004\nhello", "004", {"hell"}},
        {"entry running to the end of the file", "004\nab\ncd\n", "004", {"ab", "cd"}},
        {"empty text line still counts", "006\n\nz\n.\n", "006", {"", "z"}},
        {"header as the last line", "x\n007", "007", {}},
        {"unknown key", "001\na\n.\n", "999", {}},
        {"empty file", "", "001", {}},
        {"CRLF line ends read as single newlines", "008\r\nab\r\n.\r\n", "008", {"ab"}},
        {"a NUL byte ends the line it is in", std::string("009\nab\0cd\n.\n", 12), "009", {"a"}},
        {"a line that is only a NUL byte", std::string("010\n\0\nq\n.\n", 9), "010", {"", "q"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findTextEntry(c.file, c.key), c.expected) << c.what;
}

TEST(TextEntry, SurvivesEveryPrefixOfAFile)
{
    // A file cut anywhere must neither crash nor invent lines beyond its bytes.
    const std::string file = "001\nline one\n" + std::string(200, 'y') + "\n.\n002\nz";
    // Runs from the empty file to the whole one, so cuts fall inside headers, long lines and the
    // end mark.
    for (size_t n = 0; n <= file.size(); ++n) {
        // A read brings at most 79 bytes and drops the last, hence 78. The 200 y's come back as
        // 78, 78 and 42.
        for (const std::string& line : findTextEntry(file.substr(0, n), "001"))
            EXPECT_LE(line.size(), 78u);
        // The result is not compared; the call just has to survive a header that is cut short or
        // ends the file.
        findTextEntry(file.substr(0, n), "002");
    }
}
