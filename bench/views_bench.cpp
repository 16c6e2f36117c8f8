// What the item list costs per reply and what a language change costs.
#include "platform/IniFile.h"
#include "protocol/LiveTables.h"
#include "views/ItemDecoders.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"
#include "views/TypedFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vx30 {
namespace {

// Every entry valid with a value that passes its limit and needs rounding.
LiveTables FullTables() {
    LiveTables tables;
    // Each entry's first field is 1. Byte items get 37 + i (i = 2 gives 39), word items 9001 + 37
    // * i (i = 1 gives 9038), and dword items 123456789 + 7 * i.
    tables.ParameterList[1] = {1, 200};
    tables.ParameterList[3] = {1, 12345};
    for (int i = 0; i < ByteItemCount; ++i) {
        tables.J1939ByteItems[i] = {1, static_cast<uint8_t>(37 + i)};
    }
    for (int i = 0; i < WordItemCount; ++i) {
        tables.J1939WordItems[i] = {1, static_cast<uint16_t>(9001 + 37 * i)};
    }
    for (int i = 0; i < DWordItemCount; ++i) {
        tables.J1939DWordItems[i] = {1, 123456789u + 7u * static_cast<uint32_t>(i)};
    }
    return tables;
}

void BM_DecodeAllItems(benchmark::State& state) {
    const LiveTables tables = FullTables();
    ItemTextGrid grid;
    double range = 0;
    for (auto _ : state) {
        DecodeByteItems(tables, grid);
        // range receives an output from DecodeWordItems and is not read here.
        DecodeWordItems(tables, grid, range);
        DecodeDWordItems(tables, 250, grid);
        // Touching one decoded cell keeps the decoding from being optimised away.
        benchmark::DoNotOptimize(grid.Cells[41][1].data());
    }
}
BENCHMARK(BM_DecodeAllItems);

void BM_TypedFrame510Bytes(benchmark::State& state) {
    const std::string text(1020, 'a');
    for (auto _ : state) {
        TypedFrame frame = BuildTypedFrame(text);
        benchmark::DoNotOptimize(frame.Frame.Bytes[0]);
    }
}
BENCHMARK(BM_TypedFrame510Bytes);

// A language file of the delivered size: three sections of about a hundred
// keys each, the 67 row names among them.
std::string WriteLanguageFile() {
    // mkstemp creates the file under a unique name written into path; it is closed at once and
    // reopened through ofstream, which truncates it.
    char path[] = "/tmp/vx30-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    ::close(fd);
    std::ofstream out(path, std::ios::binary);
    for (int section = 0; section < 3; ++section) {
        // Sections are named 0, 1 and 2, each holding 40 caption keys and 67 row keys with CRLF
        // endings. For example, row 5 is written as ItemListSPNName5=SPN 65 A fairly long row
        // name.
        out << "[" << section << "]\r\n";
        for (int key = 0; key < 40; ++key) {
            out << "Control" << key << "->Caption=Caption text " << key << "\r\n";
        }
        for (int row = 1; row <= 67; ++row) {
            out << "ItemListSPNName" << row << "=SPN " << row * 13 << " A fairly long row name\r\n";
        }
    }
    return path;
}

void BM_FillItemNamesFromFile(benchmark::State& state) {
    const std::string path = WriteLanguageFile();
    // The file is parsed once outside the loop, so only the lookups are timed.
    const IniFile file(path);
    ItemTextGrid grid;
    for (auto _ : state) {
        // Section argument 2 selects the last section written.
        FillItemNames(file, 2, grid);
        benchmark::DoNotOptimize(grid.Cells[67][0].data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_FillItemNamesFromFile);

void BM_OneLanguageTextFromFile(benchmark::State& state) {
    const std::string path = WriteLanguageFile();
    const IniFile file(path);
    for (auto _ : state) {
        // Looks up the last row key, with an empty default.
        std::string text = LanguageText(file, 2, "ItemListSPNName67", "");
        benchmark::DoNotOptimize(text.data());
    }
    // The temporary file is deleted only after the loop finishes.
    std::remove(path.c_str());
}
BENCHMARK(BM_OneLanguageTextFromFile);

} // namespace
} // namespace vx30

BENCHMARK_MAIN();
