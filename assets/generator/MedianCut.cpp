/*
 * Builds a palette of at most maxColours colours from pixel samples and maps colours onto it.
 * medianCutPalette counts the distinct colours with alpha forced to opaque; if they fit, it
 * returns them in ascending QRgb order. Otherwise it keeps splitting the Box with the widest
 * channel spread at its count-weighted median, then returns each box's weighted mean.
 * PaletteMapper answers nearest-entry lookups and caches each answer per input colour.
 */
#include "assets/generator/MedianCut.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace qk::assets {

namespace {

// One distinct colour and how many samples had it; the count weights both the median split and the
// mean.
struct Entry {
    QRgb colour;
    std::int64_t count;
};

int channel(QRgb c, int which)
{
    return which == 0 ? qRed(c) : which == 1 ? qGreen(c) : qBlue(c);
}

struct Box {
    std::vector<Entry> entries;
    int range = 0;  // spread along the widest channel
    int widest = 0; // that channel

    void measure() { widest = widestChannel(&range); }

    // Returns the channel with the largest max minus min spread (0 red, 1 green, 2 blue) and
    // stores that spread. Ties go to the lower channel, so red wins when red and green both span
    // 40.
    int widestChannel(int* spread) const
    {
        std::array<int, 3> lo{255, 255, 255};
        std::array<int, 3> hi{0, 0, 0};
        for (const Entry& e : entries)
            for (int k = 0; k < 3; ++k) {
                lo[std::size_t(k)] = std::min(lo[std::size_t(k)], channel(e.colour, k));
                hi[std::size_t(k)] = std::max(hi[std::size_t(k)], channel(e.colour, k));
            }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[std::size_t(k)] - lo[std::size_t(k)] > hi[std::size_t(best)] - lo[std::size_t(best)])
                best = k;
        *spread = hi[std::size_t(best)] - lo[std::size_t(best)];
        return best;
    }

    // Count-weighted mean per channel, rounded to nearest. Every box keeps at least one entry, so
    // total is at least 1.
    QRgb mean() const
    {
        std::array<std::int64_t, 3> sum{0, 0, 0};
        std::int64_t total = 0;
        for (const Entry& e : entries) {
            for (int k = 0; k < 3; ++k)
                sum[std::size_t(k)] += std::int64_t(channel(e.colour, k)) * e.count;
            total += e.count;
        }
        const auto avg = [&](int k) { return int((sum[std::size_t(k)] + total / 2) / total); };
        return qRgb(avg(0), avg(1), avg(2));
    }
};

} // namespace

std::vector<QRgb> medianCutPalette(const std::vector<QRgb>& samples, int maxColours)
{
    std::map<QRgb, std::int64_t> counts; // ordered, so the palette never depends on hash seeds
    for (QRgb c : samples)
        ++counts[c | 0xff000000u];
    std::vector<QRgb> palette;
    if (int(counts.size()) <= maxColours) {
        for (const auto& [colour, count] : counts)
            palette.push_back(colour);
        return palette;
    }

    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : counts)
        boxes.front().entries.push_back({colour, count});
    boxes.front().measure();

    while (int(boxes.size()) < maxColours) {
        // Split the box with the widest spread; a box of one colour cannot be split.
        int pick = -1;
        int pickRange = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Strict > keeps the earliest box on ties. A box holding two or more distinct colours
            // always has a positive range, so only single-colour boxes are passed over.
            if (boxes[i].entries.size() >= 2 && boxes[i].range > pickRange) {
                pick = int(i);
                pickRange = boxes[i].range;
            }
        }
        if (pick < 0)
            break;
        const int pickChannel = boxes[std::size_t(pick)].widest;
        std::vector<Entry>& entries = boxes[std::size_t(pick)].entries;
        // stable_sort keeps the earlier order among equal channel values, so the split comes out
        // the same for the same samples.
        std::stable_sort(entries.begin(), entries.end(), [pickChannel](const Entry& a, const Entry& b) {
            return channel(a.colour, pickChannel) < channel(b.colour, pickChannel);
        });
        std::int64_t total = 0;
        for (const Entry& e : entries)
            total += e.count;
        std::int64_t running = 0;
        // The cut falls at the first point where the lower part holds at least half the total
        // count, and the upper part never ends up empty. Counts 8, 1, 1 cut after the first entry;
        // counts 1, 1, 8 cut after the second.
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        Box upper;
        upper.entries.assign(entries.begin() + std::ptrdiff_t(cut), entries.end());
        entries.resize(cut);
        boxes[std::size_t(pick)].measure();
        upper.measure();
        boxes.push_back(std::move(upper));
    }
    for (const Box& box : boxes)
        palette.push_back(box.mean());
    return palette;
}

PaletteMapper::PaletteMapper(std::vector<QRgb> palette)
    : palette_(std::move(palette))
{
}

int PaletteMapper::indexOf(QRgb colour) const
{
    // The cache is keyed on the whole QRgb, alpha included.
    const auto cached = cache_.constFind(colour);
    if (cached != cache_.cend())
        return cached.value();
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette_[i]);
        const int dg = qGreen(colour) - qGreen(palette_[i]);
        const int db = qBlue(colour) - qBlue(palette_[i]);
        // The squared distance fits in an int: at most 3 * 255 * 255 = 195075.
        const int distance = dr * dr + dg * dg + db * db;
        // Strict < gives ties to the lower palette index.
        if (distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    cache_.insert(colour, best);
    return best;
}

} // namespace qk::assets
