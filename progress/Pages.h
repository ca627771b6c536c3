#pragma once
#include <vector>

namespace progress {

// Where a paged view comes to rest: its pages sit at evenly spaced normalized positions, and a
// released drag picks one of them.
struct Pages {
    // The position of each page: 0 for the first, 1 for the last, evenly between; one page at 0;
    // none for a count below 1.
    static std::vector<float> Points(int screens);
    // After a slow drag: the page closest to `position`; the lower index on a tie.
    static int Nearest(const std::vector<float>& points, float position);
    // After a flick from page `index` in `direction` (+1 on to later pages, -1 back): the first page
    // on the way that is within a fifth of a page of `position` (itself or its neighbour) or lies
    // beyond `position` in the flick's direction; the end of the row when none does. A single page
    // stays.
    static int ForFastSwipe(const std::vector<float>& points, int index, int direction, float position);
};

}  // namespace progress
