/*
 * A small value type whose equality, ordering and printing all put the section before the row, so
 * sorted paths follow the list from top to bottom.
 */
#pragma once
// A place in a sectioned list: a section and a row (an item, in collections).
#include <ostream>

namespace phone {

struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    // The row comes first here although the section is declared and printed first: IndexPath(3, 1)
    // prints as [1, 3].
    constexpr IndexPath(int row, int section) : section(section), row(row) {}
    static constexpr IndexPath forRow(int row, int section) { return {row, section}; }
    static constexpr IndexPath forItem(int item, int section) { return {item, section}; }
    constexpr int item() const { return row; }

    constexpr bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
    constexpr bool operator!=(const IndexPath& o) const { return !(*this == o); }
    constexpr bool operator<(const IndexPath& o) const {
        return section != o.section ? section < o.section : row < o.row;
    }
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
    return os << "[" << p.section << ", " << p.row << "]";
}

}  // namespace phone
