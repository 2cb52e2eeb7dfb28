// optionsPage.cpp -- the options page (F9): settings, comforts and key bindings over a standing
// game.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "comforts/comforts.h"
#include "comforts/comfortsInside.h"
#include "core/comfortSettings.h"
#include "core/quit.h"
#include "core/speech.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"

namespace {

constexpr int KEY_DELETE = 211, KEY_BACKSPACE = 14;
constexpr int LEFT = 40, TOP = 20, RIGHT = 600, BOTTOM = 462;
// Nineteen rows of 18 pixels from y 58 end at y 400, and draw() starts the help text at BOTTOM -
// 54 = 408. More or taller rows would run into it.
constexpr int ROWS_SHOWN = 19, ROW_HEIGHT = 18, FIRST_ROW_Y = 58, VALUE_X = 330;
constexpr int TEXT = 15, HIGHLIGHT = 4, BOX = 1;
constexpr uint32_t POLL_MS = 10;

// The keys the rules read, in the order the page lists them.
constexpr int BOUND_KEYS[] = {200, 208, 203, 205, 199, 201, 207, 209, 28, 1,  57, 59, 60, 61,
                              62,  63,  64,  65,  66,  68,  30,  17,  22, 50, 31, 19, 46, 18};
constexpr const char* PAD_LABELS[PAD_BUTTONS] = {"A",  "B",  "X",  "Y",    "Back", "Start",
                                                 "LB", "RB", "Up", "Down", "Left", "Right"};
constexpr const char* PAD_SETTINGS[PAD_BUTTONS] = {
    "a",  "b",    "x",    "y",    "back", "start", "leftshoulder", "rightshoulder",
    "up", "down", "left", "right"};
// What a button can be put on (Left and Right step through them); 0 is none.
constexpr int PAD_CHOICES[] = {28, 1, 57, 59, 60, 61, 62, 63, 64, 65, 66, 200, 208, 203, 205, 0};

enum class ItemKind { SETTING, KEY, PAD };

// One line of the page; kind decides which of the other two members counts. row is a borrowed
// pointer into the list comfortRows() gives, so that list has to outlive the items.
struct Item {
    ItemKind kind;
    const ComfortRow* row = nullptr; // SETTING
    int code = 0;                    // KEY: the code the rules read; PAD: the button
};

// Fixes the order of the page: settings, then keys in the order of BOUND_KEYS, then pad buttons.
// Page::cursor and Page::top are indexes into this list.
std::vector<Item> items()
{
    std::vector<Item> all;
    for (const ComfortRow& row : comfortRows())
        all.push_back({ItemKind::SETTING, &row, 0});
    for (int code : BOUND_KEYS)
        all.push_back({ItemKind::KEY, nullptr, code});
    for (int button = 0; button < PAD_BUTTONS; ++button)
        all.push_back({ItemKind::PAD, nullptr, button});
    return all;
}

bool english()
{
    return comfortsInEnglish();
}

// Turns a stored value into words for display only; stepSetting() compares the raw values. The two
// language names read the same in either language, so a player can find his own, and a value
// without a wording, such as a number, passes through unchanged.
std::string shownValue(const std::string& value)
{
    bool en = english();
    if (value == "yes" || value == "on") return pick("켜짐", "on", en);
    if (value == "no" || value == "off") return pick("꺼짐", "off", en);
    if (value == "hold") return pick("누르는 동안", "while held", en);
    if (value == "toggle") return pick("누르면 켜고 끄기", "press to switch", en);
    if (value == "ko") return "한국어";
    if (value == "en") return "English";
    return value;
}

std::string padValue(int button)
{
    int code = padButtonCode(static_cast<PadButton>(button));
    return code < 0 ? pick("없음", "none", english()) : platformKeyName(code);
}

std::string label(const Item& item)
{
    bool en = english();
    switch (item.kind) {
    case ItemKind::SETTING: return pick(item.row->label, item.row->labelEnglish, en);
    case ItemKind::KEY: return std::string(pick("키 ", "Key ", en)) + platformKeyName(item.code);
    case ItemKind::PAD: return std::string(pick("패드 ", "Pad ", en)) + PAD_LABELS[item.code];
    }
    return "";
}

// Reads the value from the live settings at each call, so a row shows a change as soon as change()
// has accepted it. For a key row the lookup runs backwards: it asks which keys now give the code.
std::string value(const Item& item)
{
    switch (item.kind) {
    case ItemKind::SETTING: return shownValue(comfortValue(item.row->name));
    case ItemKind::KEY: {
        std::string keys = keysGiving(activeComforts, item.code);
        return keys.empty() ? pick("없음", "none", english()) : keys;
    }
    case ItemKind::PAD: return padValue(item.code);
    }
    return "";
}

std::string help(const Item& item)
{
    bool en = english();
    switch (item.kind) {
    case ItemKind::SETTING: return pick(item.row->help, item.row->helpEnglish, en);
    case ItemKind::KEY:
        return pick("Enter: 새 키를 누르기, Delete: 본디대로",
                    "Enter: press the new key, Delete: as it was", en);
    case ItemKind::PAD:
        return pick("왼쪽/오른쪽: 단추가 누를 키, Delete: 본디대로",
                    "Left/Right: the key the button gives, Delete: as it was", en);
    }
    return "";
}

// The name under which change() and the settings file know the row. change() cuts the first four
// characters off a binding's name, so both prefixes must stay four characters long.
std::string settingName(const Item& item)
{
    switch (item.kind) {
    case ItemKind::SETTING: return item.row->name;
    case ItemKind::KEY: return "key." + platformKeyName(item.code);
    case ItemKind::PAD: return std::string("pad.") + PAD_SETTINGS[item.code];
    }
    return "";
}

// The page's state while it is open.
struct Page {
    std::vector<Item> all = items();
    int cursor = 0;
    // Index of the first row drawn. move() keeps top <= cursor < top + ROWS_SHOWN, so the
    // highlighted row is on the page.
    int top = 0;
    std::string status; // UTF-8: a refusal, or what the next key is for
    // The keys as they stood at the last poll. A key counts as pressed only when it is down now
    // and was up here.
    uint8_t before[256] = {};
    bool quit = false; // F10 on the page ends the game, as from any key read
};

// Brings the window, volumes, speech and colours in line with activeComforts, so change() has to
// store the new settings first. Both volumes must be stored as numbers, since std::stoi throws on
// other text.
void applyToWindow()
{
    PlatformComforts built;
    std::string problem;
    // If the bindings do not build, the window keeps the ones it had.
    if (buildPlatformComforts(activeComforts, built, problem)) platformSetComforts(built);
    platformSetVolumes(std::stoi(comfortValue("music_volume")),
                       std::stoi(comfortValue("effect_volume")));
    // Speech and the colours answer at once: the player hears or sees the change.
    startSpeechIfOn();
    applyColourFilter();
}

void keep(const std::string& name, const std::string& written)
{
    // Without a settings file, or in a replay, the change holds for this run only.
    if (comfortsSettingsFile.empty() || comfortsReplaying) return;
    if (!writeSettingLine(comfortsSettingsFile, name, written))
        platformTrace("comforts cannot write " + comfortsSettingsFile);
}

// Sets one setting (an empty value: back to how it was); false with the
// refusal in `status`.
bool change(Page& page, const std::string& name, const std::string& written)
{
    // Everything is tried on a copy, so a refusal at any step leaves the running settings as they
    // were.
    ComfortSettings tried = activeComforts;
    std::string problem;
    if (written.empty()) {
        // The binding's own name without its prefix, in lower case as the maps are keyed: "key.F1"
        // erases "f1". For a plain setting the cut is meaningless, but then neither prefix test
        // below passes and it goes unused.
        std::string what = name.size() > 4 ? name.substr(4) : "";
        for (char& c : what)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        tried.values.erase(name);
        if (name.rfind("key.", 0) == 0) tried.keys.erase(what);
        if (name.rfind("pad.", 0) == 0) tried.pads.erase(what);
        // A trial build: taking one binding away must leave a set that still builds. The result is
        // dropped, because applyToWindow() builds again from the accepted settings.
        PlatformComforts built;
        if (!buildPlatformComforts(tried, built, problem)) {
            page.status = problem;
            return false;
        }
    } else if (isComfortSetting(name)) {
        problem = applyComfortSetting(name, written, tried);
    } else {
        tried.values[name] = written; // the window's own: from the list of its row
    }
    if (!problem.empty()) {
        page.status = problem;
        return false;
    }
    // The order matters from here: applyToWindow() reads activeComforts, and the file is written
    // last, so a refused value does not reach it.
    activeComforts = tried;
    page.status.clear();
    applyToWindow();
    keep(name, written);
    return true;
}

void stepSetting(Page& page, const Item& item, int by)
{
    std::vector<std::string> values = comfortRowValues(*item.row);
    std::string now = comfortValue(item.row->name);
    auto at = std::find(values.begin(), values.end(), now);
    // A value that is not in the list counts as the first one, so a step to the right from it
    // lands on the second.
    int i = at == values.end() ? 0 : static_cast<int>(at - values.begin());
    int n = static_cast<int>(values.size());
    // Adding n before the second remainder keeps the index from going negative: with three values,
    // Left from the first gives ((0 - 1) % 3 + 3) % 3 = 2, the last. The list needs at least one
    // value, as n is the divisor.
    change(page, item.row->name, values[((i + by) % n + n) % n]);
}

void stepPad(Page& page, const Item& item, int by)
{
    int now = padButtonCode(static_cast<PadButton>(item.code));
    // i starts on the closing 0, so a button holding a code outside the list steps as if it had
    // none: Right gives 28, Left gives 205.
    int n = static_cast<int>(std::size(PAD_CHOICES)), i = n - 1;
    for (int k = 0; k < n; ++k)
        if (PAD_CHOICES[k] == (now < 0 ? 0 : now)) i = k;
    int next = PAD_CHOICES[((i + by) % n + n) % n];
    // "none" is written out because change() takes an empty value as a reset, which is not the
    // same as a button without a key.
    change(page, settingName(item), next == 0 ? "none" : platformKeyName(next));
}

// A cp949 line cut at spaces into lines that end before the row counter.
std::vector<std::string> wrapped(const std::string& text)
{
    // Sixty bytes from x 56 end at x 536, while a counter of five characters starts at x 544.
    constexpr size_t WIDEST = 60; // bytes, 8 pixels each
    std::vector<std::string> lines(1);
    size_t at = 0;
    while (at < text.size()) {
        // The search starts one past `at`, so each word after the first carries the space before
        // it. Cutting at the byte is sound in cp949, where the second byte of a character is never
        // a space.
        size_t space = text.find(' ', at + 1);
        std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        // The leading space counts too: 55 bytes and a word of 6 make 61 and break the line. A
        // single word over the limit is not cut but gets a line to itself.
        if (!lines.back().empty() && lines.back().size() + word.size() > WIDEST) {
            lines.push_back("");
            if (word[0] == ' ') word.erase(0, 1);
        }
        lines.back() += word;
        at = space == std::string::npos ? text.size() : space;
    }
    return lines;
}

void draw(const Page& page)
{
    SpeakingForItself quiet; // the page says its row itself (sayRow)
    bool en = english();
    drawBox(VISIBLE, LEFT, TOP, RIGHT, BOTTOM, BOX);
    drawText(VISIBLE, LEFT + 16, TOP + 10, T(pick("환경 설정", "Options", en)), TEXT);
    drawText(VISIBLE, LEFT + 200, TOP + 10,
             T(pick("위/아래 고르기  왼쪽/오른쪽 바꾸기  Esc 닫기",
                    "Up/Down choose  Left/Right change  Esc close", en)),
             TEXT);
    for (int i = 0; i < ROWS_SHOWN; ++i) {
        int n = page.top + i;
        if (n >= static_cast<int>(page.all.size())) break;
        int colour = n == page.cursor ? HIGHLIGHT : TEXT;
        int y = FIRST_ROW_Y + i * ROW_HEIGHT;
        drawText(VISIBLE, LEFT + 16, y, toCp949(label(page.all[n])).c_str(), colour);
        drawText(VISIBLE, VALUE_X, y, toCp949(value(page.all[n])).c_str(), colour);
    }
    // One side of the choice is a temporary, so the result is a temporary string too; binding it
    // to a const reference keeps it alive until draw() returns.
    const std::string& line = page.status.empty() ? help(page.all[page.cursor]) : page.status;
    std::vector<std::string> lines = wrapped(toCp949(line));
    // There is room for two lines, at y 408 and 426; further ones are not drawn.
    for (size_t i = 0; i < lines.size() && i < 2; ++i)
        drawText(VISIBLE, LEFT + 16, BOTTOM - 54 + 18 * static_cast<int>(i), lines[i].c_str(),
                 page.status.empty() ? TEXT : HIGHLIGHT);
    std::string where = std::to_string(page.cursor + 1) + "/" + std::to_string(page.all.size());
    drawText(VISIBLE, RIGHT - 16 - 8 * static_cast<int>(where.size()), BOTTOM - 26, where.c_str(),
             TEXT);
}

// Speech: the row under the cursor with its value, or what the page answered.
void sayRow(const Page& page, bool opening)
{
    if (!speechOn) return;
    const Item& item = page.all[page.cursor];
    std::string text = label(item) + ": " + value(item) + ", " + std::to_string(page.cursor + 1) +
                       "/" + std::to_string(page.all.size());
    // The answer goes before the row, so a refusal is heard first.
    if (!page.status.empty()) text = page.status + ". " + text;
    if (opening)
        text = std::string(pick("환경 설정. 위아래로 고르고 왼쪽 오른쪽으로 바꾼다. Esc로 닫는다",
                                "Options. Up and Down choose, Left and Right change, Esc closes",
                                english())) +
               ". " + text;
    speak(toCp949(text));
}

// The lowest key that went down since the page's last poll (keypad folded
// onto the main keys, as for the game), or -1; F10 reads as 68.
int nextKey(Page& page, bool unmovedKeys)
{
    uint8_t keys[256];
    platformPollKeyboard(keys);
    if (unmovedKeys) platformUnmovedKeys(keys);
    foldKeypad(keys);
    int found = -1;
    for (int code = 0; code < 256; ++code)
        if (keys[code] && !page.before[code] && found < 0) found = code;
    // The whole state is stored, not just the key returned. A held key is therefore reported once,
    // and of two keys going down within one poll, say 30 and 31, only 30 is ever reported.
    std::memcpy(page.before, keys, sizeof keys);
    // Waits only when nothing was pressed, which keeps the callers' loops from spinning without
    // delaying a key.
    if (found < 0) platformIdleUntil(platformTicks() + POLL_MS);
    return found;
}

bool pageOver()
{
    return platformQuitRequested();
}

// Enter on a key's row: the next key pressed (by its place) gives that code.
void captureKey(Page& page, const Item& item)
{
    page.status =
        pick("새 키를 누르세요 (Esc: 그만두기)", "Press the new key (Esc: cancel)", english());
    // The prompt has to be drawn here, since the page's main loop does not draw again until this
    // returns.
    draw(page);
    for (;;) {
        if (pageOver()) return;
        int key = nextKey(page, true);
        if (key < 0) continue;
        // Cleared before change(), which may put its refusal in the same place.
        page.status.clear();
        if (key == KEY_ESC) return;
        // Keys read here do not pass through answer(), so F9, F10 and Delete are offered as
        // bindings instead of acting on the page. Only Esc cancels.
        change(page, settingName(item), platformKeyName(key));
        return;
    }
}

// Moves the cursor round the ends and scrolls just enough to show it. With 40 rows, Up from row 0
// gives cursor 39 and top 39 - 19 + 1 = 21.
void move(Page& page, int by)
{
    int n = static_cast<int>(page.all.size());
    page.cursor = ((page.cursor + by) % n + n) % n;
    if (page.cursor < page.top) page.top = page.cursor;
    if (page.cursor >= page.top + ROWS_SHOWN) page.top = page.cursor - ROWS_SHOWN + 1;
}

// One key on the page; false when it closes the page.
bool answer(Page& page, int key)
{
    // The reference stays good through the calls below because the list is not altered while the
    // page is open.
    const Item& item = page.all[page.cursor];
    // Only noted here; runOptionsPage() ends the game once it has put the screen back.
    if (key == KEY_F10) page.quit = true;
    if (key == KEY_ESC || key == KEY_F10 || key == 67) return false; // 67: F9 again
    if (key == KEY_UP || key == KEY_DOWN) {
        page.status.clear();
        move(page, key == KEY_UP ? -1 : 1);
    } else if (key == KEY_LEFT || key == KEY_RIGHT || key == KEY_ENTER) {
        // Enter steps forward like Right on settings and pad buttons. On a key's row Left and
        // Right do nothing and Enter waits for the new key.
        int by = key == KEY_LEFT ? -1 : 1;
        if (item.kind == ItemKind::SETTING) stepSetting(page, item, by);
        if (item.kind == ItemKind::PAD) stepPad(page, item, by);
        if (item.kind == ItemKind::KEY && key == KEY_ENTER) captureKey(page, item);
    } else if (key == KEY_DELETE || key == KEY_BACKSPACE) {
        change(page, settingName(item), "");
    }
    return true;
}

} // namespace

// Runs the page as a loop of its own, which returns only when the page closes or the window asks
// to quit. The pixels, and the palette if it was replaced, are saved before and restored after, so
// the game goes on over the screen it left.
void runOptionsPage()
{
    if (!display || pageOver()) return;
    std::vector<uint8_t> under(platformSurface(SURFACE_VISIBLE),
                               platformSurface(SURFACE_VISIBLE) + SCREEN_WIDTH * SCREEN_HEIGHT);
    uint8_t colours[768];
    platformGetPalette(colours);
    // The page is drawn in the game's colours even over a faded screen.
    bool dark = true;
    // The screen counts as faded only if all 768 palette components are below 16; a single
    // brighter one keeps the game's current colours.
    for (uint8_t c : colours)
        dark = dark && c < 16;
    if (dark) platformSetPalette(masterPalette);
    platformTrace("options open");
    Page page;
    uint8_t keys[256];
    platformPollKeyboard(keys); // the F9 that opened it is not a key of the page
    // Without this the F9 still held down would look newly pressed, and answer() would close the
    // page at once.
    std::memcpy(page.before, keys, sizeof keys);
    draw(page);
    sayRow(page, true);
    while (!pageOver()) {
        int key = nextKey(page, false);
        if (key < 0) continue;
        if (!answer(page, key)) break;
        draw(page);
        sayRow(page, false);
    }
    // Pixels go back before the faded palette does, and both before quitGame().
    std::memcpy(platformSurface(SURFACE_VISIBLE), under.data(), under.size());
    platformVisibleChanged(0, SCREEN_HEIGHT);
    noteDisplayChange();
    if (dark) platformSetPalette(colours);
    platformTrace("options close");
    if (page.quit) quitGame();
}

// The page's rows as UTF-8 text, built by the same functions as the drawn ones but without opening
// the page.
std::vector<std::string> optionsPageLines()
{
    std::vector<std::string> lines;
    for (const Item& item : items())
        lines.push_back(label(item) + ": " + value(item));
    return lines;
}
