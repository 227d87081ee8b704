#pragma once

#include <array>

namespace mw {

// The two halves of the program's data: web sites in folders, and e-mail contacts in
// groups. Each has its own pair of tables, tree and list.
enum class Part { Sites, Mails };

inline constexpr std::array<Part, 2> AllParts{Part::Sites, Part::Mails};

// The number a part has in the settings file, export databases and the table catalog.
constexpr int partNumber(Part part) {
    return part == Part::Sites ? 1 : 2;
}

// Settings and files hold 1 for sites; any other number reads as the e-mail part.
constexpr Part partFromNumber(int number) {
    return number == 1 ? Part::Sites : Part::Mails;
}

constexpr Part otherPart(Part part) {
    return part == Part::Sites ? Part::Mails : Part::Sites;
}

} // namespace mw
