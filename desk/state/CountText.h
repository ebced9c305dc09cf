#pragma once

#include <QString>

namespace korv::desk {

// A count in two characters, as the paper texts line counts up: 5 as " 5", 12 as
// "12", 100 as "00".
QString twoCharacterCount(int count);

} // namespace korv::desk
