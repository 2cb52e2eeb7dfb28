// keyNames.h -- the key names scripts use and the scan codes they stand for.
#pragma once

#include <string>

// The scan code for a key name ("Esc", "KpEnter", "F10", a raw "#200"), or
// -1 when the name is unknown. Names match without regard to case.
int keyCodeForName(const std::string& name);
// The name of a scan code ("Up"), or "#<code>" when it has none.
std::string keyNameForCode(int code);
