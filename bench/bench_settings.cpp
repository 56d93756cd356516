// Load and save of a settings file of 10,000 keys in 200 sections (target: < 20 ms
// for one load plus one save).
#include "foundation/settings/inifile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Times loading and saving of a generated settings file, together and apart. Each benchmark first
// builds its own SettingsFile, outside the timed loop, which writes the source; loads read that
// file and saves go to a second path, so the source stays the same for every iteration.
constexpr int kSections = 200;
constexpr int kKeysPerSection = 50;

struct SettingsFile {
    QTemporaryDir dir;
    QString source;
    QString target;
    SettingsFile()
    {
        source = dir.filePath(QStringLiteral("Settings.ini"));
        target = dir.filePath(QStringLiteral("Saved.ini"));
        CIniFile ini;
        // Both %1 marks take the key and %2 the section: k = 3, s = 7 gives "value 3 of section 7,
        // C:/some/path/file3.js".
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeysPerSection; ++k)
                ini.SetString(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k),
                              QStringLiteral("value %1 of section %2, C:/some/path/file%1.js").arg(k).arg(s));
        ini.SaveAs(source);
    }
};

void BM_LoadAndSave(benchmark::State& state)
{
    SettingsFile file;
    for (auto _ : state) {
        CIniFile ini;
        if (!ini.Load(file.source))
            state.SkipWithError("load failed");
        // Replaces the generated text of one key, so the content saved differs from the content
        // loaded.
        ini.SetInt(QStringLiteral("Section0"), QStringLiteral("Key0"), 1);
        if (!ini.SaveAs(file.target))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kSections * kKeysPerSection);
}
BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    SettingsFile file;
    for (auto _ : state) {
        CIniFile ini;
        benchmark::DoNotOptimize(ini.Load(file.source));
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    SettingsFile file;
    CIniFile ini;
    // Loaded and changed once before the loop, so that only SaveAs is timed.
    ini.Load(file.source);
    ini.SetInt(QStringLiteral("Section0"), QStringLiteral("Key0"), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.SaveAs(file.target));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
