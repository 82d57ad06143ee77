// Time per 640 x 480 image of the pyramid build, the window scan (stage 1)
// and stages 2 to 4. The image is the sample photo scaled to 480 x 480 and
// mirrored out to 640 columns.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "detector/stagelist.h"
#include "detector/stages.h"
#include "pyramid/blobspace.h"
#include "tests/graymap.h"

namespace {

const int benchwidth = 640;
const int benchheight = 480;

const std::vector<unsigned char>& benchimage()
{
    static std::vector<unsigned char> image;
    if (!image.empty())
        return image;
    const std::string path = std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm";
    Graymap map;
    if (!readgraymap(path, map)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    const int w = map.width, h = map.height;
    const std::vector<unsigned char>& photo = map.pixels;
    const int side = benchheight;
    const int left = (benchwidth - side) / 2;
    image.assign(static_cast<size_t>(benchwidth) * benchheight, 0);
    for (int y = 0; y < benchheight; ++y) {
        const int sy = y * h / side;
        for (int x = 0; x < benchwidth; ++x) {
            int ix = x - left;  // mirror the columns outside the scaled photo
            if (ix < 0)
                ix = -1 - ix;
            if (ix >= side)
                ix = 2 * side - 1 - ix;
            image[static_cast<size_t>(y) * benchwidth + x] = photo[static_cast<size_t>(sy) * w + ix * w / side];
        }
    }
    return image;
}

struct Prepared {
    Blobspace bs;
    DetectionList list;
    Prepared() : bs(benchwidth, benchheight, 3, 5, 5, 2), list{0, nullptr, 0, -1}
    {
        bs.initialize(benchimage().data(), imtype_gray8);
    }
    ~Prepared() { delete[] list.data; }
};

void BM_pyramid(benchmark::State& state)
{
    const std::vector<unsigned char>& image = benchimage();
    for (auto _ : state) {
        Blobspace bs(benchwidth, benchheight, 3, 5, 5, 2);
        bs.initialize(image.data(), imtype_gray8);
        benchmark::DoNotOptimize(bs.image[0]);
    }
}

void BM_stage1(benchmark::State& state)
{
    Prepared p;
    for (auto _ : state) {
        stage1(&p.bs, &p.list, -500, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(p.list.count);
    }
    state.counters["candidates"] = p.list.count;
}

// Stages 2 to the argument over the candidates of stage 1 (4: the given
// stages; 24: the whole cascade); the chain is restored from a copy before
// each round, outside the timing.
void BM_stagesafter1(benchmark::State& state)
{
    const int laststage = static_cast<int>(state.range(0));
    Prepared p;
    stage1(&p.bs, &p.list, -500, nullptr, nullptr, nullptr, nullptr);
    const int count = p.list.count;
    const int first = p.list.first;
    std::vector<Detection> saved(p.list.data, p.list.data + count);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(p.list.data, saved.data(), saved.size() * sizeof(Detection));
        p.list.count = count;
        p.list.first = first;
        state.ResumeTiming();
        for (int i = 0; i < stagecount && stagelist[i].number <= laststage && p.list.count > 0; ++i)
            stagelist[i].run(&p.bs, &p.list, 700000);
        benchmark::DoNotOptimize(p.list.count);
    }
    state.counters["after_stage1"] = count;
    state.counters["after_last"] = p.list.count;
}

}  // namespace

BENCHMARK(BM_pyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stage1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stagesafter1)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
