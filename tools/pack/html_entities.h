// HTML character references, as Open Trivia DB writes its texts by default.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Decodes named (&quot; &eacute;) and numeric (&#039; &#x2019;) references
// to UTF-8; a named one it does not know is left as it is and added to
// `unknown`.
std::string decode_entities(std::string_view text, std::vector<std::string>& unknown);
