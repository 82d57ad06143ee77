// Time of each part of a detection: the pyramid, the window scan (stage 1),
// stages 2 to 24 and the grouping, on the same real photos at 320 x 240,
// 640 x 480 and 1280 x 960. One iteration runs the part on every image of
// a set and books the wall time divided by the image count, so the Time
// column is the time per image (CPU is that of the whole iteration).
//
//     bench_parts [--data DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/benchphotosets.h"
#include "tools/eval/detectionparts.h"

namespace {

// One image with its pyramid and lists; after prepare the lists hold the
// candidates that survive stage 24, and scan the list right after stage 1.
struct PreparedImage {
    std::unique_ptr<Blobspace> bs;
    std::unique_ptr<PartLists> lists;
    ScanCopy scan;
};

std::vector<PreparedImage> prepare(const BenchSet& set)
{
    std::vector<PreparedImage> images;
    for (const std::vector<unsigned char>& view : set.views) {
        PreparedImage img;
        img.bs = buildpyramid(view.data(), set.height, set.width);
        img.lists.reset(new PartLists(*img.bs));
        runscan(*img.bs, img.lists->cands);
        img.scan.save(img.lists->cands);
        runlaterstages(*img.bs, img.lists->cands);
        images.push_back(std::move(img));
    }
    return images;
}

// Candidates per image after stage 1 and after stage 24.
struct Survivors {
    double afterscan = 0;
    double afterlast = 0;
};

Survivors survivors(const std::vector<PreparedImage>& images)
{
    Survivors s;
    for (const PreparedImage& img : images) {
        s.afterscan += img.scan.count();
        s.afterlast += img.lists->cands.count;
    }
    s.afterscan /= static_cast<double>(images.size());
    s.afterlast /= static_cast<double>(images.size());
    return s;
}

// Runs pass (the part on every image of the set) and books its wall time
// per image as the iteration's time.
template <class Pass>
void timeperimage(benchmark::State& state, size_t images, Pass pass)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / static_cast<double>(images));
}

void reportsurvivors(benchmark::State& state, const Survivors& s)
{
    state.counters["after_stage1"] = s.afterscan;
    state.counters["after_stage24"] = s.afterlast;
}

void pyramidbuild(benchmark::State& state, const BenchSet* set)
{
    std::vector<std::unique_ptr<Blobspace>> built(set->views.size());
    for (auto _ : state) {
        timeperimage(state, built.size(), [&] {
            for (size_t i = 0; i < built.size(); ++i) {
                built[i] = buildpyramid(set->views[i].data(), set->height, set->width);
                benchmark::DoNotOptimize(built[i]->image[0]);
            }
        });
        // Releasing the planes is not part of the build.
        for (std::unique_ptr<Blobspace>& bs : built)
            bs.reset();
    }
}

void scan(benchmark::State& state, const BenchSet* set)
{
    std::vector<PreparedImage> images = prepare(*set);
    reportsurvivors(state, survivors(images));
    for (auto _ : state) {
        timeperimage(state, images.size(), [&] {
            for (PreparedImage& img : images) {
                runscan(*img.bs, img.lists->cands);
                benchmark::DoNotOptimize(img.lists->cands.count);
            }
        });
    }
}

void laterstages(benchmark::State& state, const BenchSet* set)
{
    std::vector<PreparedImage> images = prepare(*set);
    reportsurvivors(state, survivors(images));
    for (auto _ : state) {
        for (PreparedImage& img : images)
            img.scan.restore(img.lists->cands);
        timeperimage(state, images.size(), [&] {
            for (PreparedImage& img : images) {
                runlaterstages(*img.bs, img.lists->cands);
                benchmark::DoNotOptimize(img.lists->cands.count);
            }
        });
    }
}

void grouping(benchmark::State& state, const BenchSet* set)
{
    std::vector<PreparedImage> images = prepare(*set);
    reportsurvivors(state, survivors(images));
    for (auto _ : state) {
        timeperimage(state, images.size(), [&] {
            for (PreparedImage& img : images) {
                runmerge(img.lists->cands, img.lists->finals);
                benchmark::DoNotOptimize(img.lists->finals.count);
            }
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string data = TOVRINAL_DATA_DEFAULT;
    std::string error, note;
    if (!takedataflag(argc, argv, data, error)) {
        std::fprintf(stderr, "bench_parts: %s\n", error.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    std::vector<BenchSet> sets;
    if (!loadbenchsets(data, sets, note, error)) {
        std::fprintf(stderr, "bench_parts: %s\n", error.c_str());
        return 1;
    }
    if (!note.empty()) {
        std::fprintf(stderr, "note: %s\n", note.c_str());
        benchmark::AddCustomContext("photos", "sample photo only, not the real-photo figures");
    } else {
        benchmark::AddCustomContext("photos", data + "/validation: the same tiles of real photos at every size");
    }

    for (const BenchSet& set : sets) {
        const std::string size = "/" + std::to_string(set.width) + "x" + std::to_string(set.height);
        const struct {
            const char* name;
            void (*part)(benchmark::State&, const BenchSet*);
            benchmark::TimeUnit unit;
        } parts[] = {{"pyramid", pyramidbuild, benchmark::kMillisecond},
                     {"stage1", scan, benchmark::kMillisecond},
                     {"stages2to24", laterstages, benchmark::kMillisecond},
                     {"merge", grouping, benchmark::kMicrosecond}};
        for (const auto& p : parts)
            benchmark::RegisterBenchmark((p.name + size).c_str(), p.part, &set)
                ->UseManualTime()
                ->Unit(p.unit);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
