// Calibration of a stage onto its cutoff.

#include "calibration.h"

#include <algorithm>
#include <climits>

// Takes the scores by value, so sorting does not touch the caller's vector. Returns INT_MIN for an
// empty list.
int keeplevel(std::vector<int> scores, double share)
{
    if (scores.empty())
        return INT_MIN;
    std::sort(scores.begin(), scores.end());
    const int n = static_cast<int>(scores.size());
    // At most `drop` scores may fall at or below the level.
    int drop = static_cast<int>((1.0 - share) * n + 1e-9);
    // Clamping to n - 1 keeps the index valid when share is 0 or negative. Clamping to 0 covers
    // shares above 1.
    drop = std::max(0, std::min(n - 1, drop));
    return scores[drop] - 1;
}

// The same shift is added to both votes, so the room is whatever keeps the positive vote at 1 or
// more and the negative vote at -1 or less. Example: above 5 and below -3 give lo = -4 and hi = 2
// before the profile's ranges narrow them.
void shiftroom(const StageProfile& p, const Stump& row, bool fixed, int& lo, int& hi)
{
    if (fixed) {
        lo = hi = 0;
        return;
    }
    // Signs stay: the positive vote stays >= 1, the negative one <= -1.
    if (row.above > 0) {
        lo = 1 - row.above;
        hi = -1 - row.below;
    } else {
        lo = 1 - row.below;
        hi = -1 - row.above;
    }
    lo = std::max({lo, p.abovemin - row.above, p.belowmin - row.below});
    hi = std::min({hi, p.abovemax - row.above, p.belowmax - row.below});
    // An empty interval means no shift at all. The following two lines keep 0 inside the interval
    // in every case.
    if (lo > hi)
        lo = hi = 0;
    lo = std::min(lo, 0);
    hi = std::max(hi, 0);
}

// Fixed rows get room 0. With no rows, the sum of room is 0, so the function returns before the
// round-robin loop could divide by n = 0. That happens either with an error or, when total is 0,
// with success.
bool shiftrows(const StageProfile& p, std::vector<Stump>& rows, const std::vector<char>& fixed, long long total,
               std::string& error)
{
    const int n = static_cast<int>(rows.size());
    std::vector<long long> room(n);
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        int lo, hi;
        shiftroom(p, rows[i], fixed[i] != 0, lo, hi);
        // Room is counted in the direction of total. Toward negative totals it is -lo, which is
        // never below 0.
        room[i] = total >= 0 ? hi : -static_cast<long long>(lo);
        sum += room[i];
    }
    const long long want = total >= 0 ? total : -total;
    if (want > sum) {
        error = "the votes leave room to shift the score by " + std::to_string(sum) + ", not " +
                std::to_string(want);
        return false;
    }
    if (want == 0)
        return true;
    std::vector<long long> shift(n);
    long long given = 0;
    for (int i = 0; i < n; ++i) {
        // The product is taken in double to avoid overflowing long long, and truncation keeps each
        // share at or below its room. Example: want 5 and rooms 2, 2 and 6 give shifts 1, 1 and 3.
        shift[i] = static_cast<long long>(static_cast<double>(want) * room[i] / sum);
        shift[i] = std::min(shift[i], room[i]);
        given += shift[i];
    }
    // The remainder, one unit at a time, to the rows with room left.
    for (int i = 0; given < want; i = (i + 1) % n)
        if (shift[i] < room[i]) {
            ++shift[i];
            ++given;
        }
    const int sign = total >= 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        rows[i].above += static_cast<int>(sign * shift[i]);
        rows[i].below += static_cast<int>(sign * shift[i]);
    }
    return true;
}
