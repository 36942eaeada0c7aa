// ASCII forms of the characters the game's fonts cannot draw.
#pragma once

// The obvious ASCII form of code point `c` ("" for one that is left out, such
// as a soft hyphen), or null when it has none. Not for ASCII itself.
const char* ascii_form(char32_t c);
