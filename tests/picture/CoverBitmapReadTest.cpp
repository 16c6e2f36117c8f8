#include "BitmapBytes.h"

#include "picture/CoverBitmapRead.h"
#include "support/SystemTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vx30 {
namespace {

using test::BitmapBytes;
using test::BitmapFields;
using test::FileRowByte;

constexpr uint8_t Untouched = 0xA5;

class CoverBitmapReadTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(picture, Untouched, sizeof picture); }

    CoverBitmapResult Decode(const std::vector<uint8_t>& bytes) {
        return DecodeCoverBitmap(bytes.data(), bytes.size(), picture);
    }

    bool PictureUntouched() const {
        for (uint8_t byte : picture) {
            if (byte != Untouched) {
                return false;
            }
        }
        return true;
    }

    // Picture row (top to bottom) equals file row fileRow.
    ::testing::AssertionResult RowIs(int imageRow, uint32_t fileRow) const {
        for (uint32_t column = 0; column < 40; ++column) {
            const uint8_t got = picture[imageRow * 40 + column];
            if (got != FileRowByte(fileRow, column)) {
                return ::testing::AssertionFailure()
                       << "image row " << imageRow << " byte " << column << " is " << int(got)
                       << ", file row " << fileRow << " has " << int(FileRowByte(fileRow, column));
            }
        }
        return ::testing::AssertionSuccess();
    }

    uint8_t picture[CoverPictureBytes];
};

TEST_F(CoverBitmapReadTest, BottomUpRowsAreTurnedTopDownAndTheBitsKeptAsTheyAre) {
    const CoverBitmapResult result = Decode(BitmapBytes(BitmapFields{}));
    ASSERT_EQ(result.Status, CoverBitmapStatus::Loaded) << result.Error;
    EXPECT_TRUE(result.Error.empty());
    EXPECT_FALSE(result.Header.TopDown);
    EXPECT_TRUE(RowIs(0, 239));
    EXPECT_TRUE(RowIs(1, 238));
    EXPECT_TRUE(RowIs(239, 0));
}

TEST_F(CoverBitmapReadTest, TopDownRowsStayInTheirOrder) {
    BitmapFields fields;
    fields.height = -240;
    const CoverBitmapResult result = Decode(BitmapBytes(fields));
    ASSERT_EQ(result.Status, CoverBitmapStatus::Loaded) << result.Error;
    EXPECT_TRUE(result.Header.TopDown);
    EXPECT_EQ(result.Header.Height, 240);
    EXPECT_TRUE(RowIs(0, 0));
    EXPECT_TRUE(RowIs(239, 239));
}

TEST_F(CoverBitmapReadTest, EveryHeaderFormReadsAlike) {
    // 12 is the old BITMAPCOREHEADER, 40 BITMAPINFOHEADER, the rest extend it.
    for (uint32_t infoSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        BitmapFields fields;
        fields.infoSize = infoSize;
        std::memset(picture, Untouched, sizeof picture);
        const CoverBitmapResult result = Decode(BitmapBytes(fields));
        ASSERT_EQ(result.Status, CoverBitmapStatus::Loaded) << result.Error;
        EXPECT_EQ(result.Header.InfoHeaderSize, infoSize);
        EXPECT_TRUE(RowIs(0, 239));
        EXPECT_TRUE(RowIs(239, 0));
    }
}

// The file's colour table comes back for showing the picture; the bits stay
// the colour indices whatever colours the table gives them.
struct PaletteCase {
    const char* name;
    uint32_t infoSize;
    uint32_t paletteEntries; // also the colour count stated (0 for the old header)
    uint32_t fileRgb[2];
    CoverPictureColours shown;
};

const PaletteCase PaletteCases[] = {
    {"default table", 40, 2, {0x000000, 0xFFFFFF}, {{0x000000, 0xFFFFFF}}},
    {"white as index 0", 40, 2, {0xFFFFFF, 0x000000}, {{0xFFFFFF, 0x000000}}},
    {"two colours, channel order", 40, 2, {0x123456, 0xABCDEF}, {{0x123456, 0xABCDEF}}},
    {"one entry: index 1 keeps white", 40, 1, {0x808080, 0}, {{0x808080, 0xFFFFFF}}},
    {"after a V5 header", 124, 2, {0xFFFFFF, 0x000000}, {{0xFFFFFF, 0x000000}}},
    {"old header, 3-byte entries", 12, 2, {0xFFFFFF, 0x102030}, {{0xFFFFFF, 0x102030}}},
};

TEST_F(CoverBitmapReadTest, TheColourTableComesBackAndLeavesTheBits) {
    support::TempFolder folder;
    for (const PaletteCase& c : PaletteCases) {
        SCOPED_TRACE(c.name);
        BitmapFields fields;
        fields.infoSize = c.infoSize;
        fields.paletteEntries = c.paletteEntries;
        fields.coloursUsed = c.infoSize == 12 ? 0 : c.paletteEntries;
        fields.paletteRgb[0] = c.fileRgb[0];
        fields.paletteRgb[1] = c.fileRgb[1];
        const std::vector<uint8_t> bytes = BitmapBytes(fields);

        std::memset(picture, Untouched, sizeof picture);
        const CoverBitmapResult decoded = Decode(bytes);
        ASSERT_EQ(decoded.Status, CoverBitmapStatus::Loaded) << decoded.Error;
        EXPECT_EQ(decoded.Colours, c.shown);
        EXPECT_TRUE(RowIs(0, 239));
        EXPECT_TRUE(RowIs(239, 0));

        // The file reader reads the palette on its own, past the header bytes.
        const std::string path = folder.File("palette.bmp");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::memset(picture, Untouched, sizeof picture);
        const CoverBitmapResult read = ReadCoverBitmap(path, picture);
        ASSERT_EQ(read.Status, CoverBitmapStatus::Loaded) << read.Error;
        EXPECT_EQ(read.Colours, c.shown);
        EXPECT_TRUE(RowIs(0, 239));
    }
}

TEST_F(CoverBitmapReadTest, TheOldHeaderHoldsItsSizesInSixteenBits) {
    BitmapFields fields;
    fields.infoSize = 12;
    fields.coloursUsed = 0;
    const CoverBitmapResult result = Decode(BitmapBytes(fields));
    ASSERT_EQ(result.Status, CoverBitmapStatus::Loaded) << result.Error;
    EXPECT_EQ(result.Header.Width, 320);
    EXPECT_EQ(result.Header.Height, 240);
    EXPECT_EQ(result.Header.PixelOffset, 14u + 12 + 6);
    EXPECT_FALSE(result.Header.TopDown);

    // Its largest sizes are a sound bitmap of another format, not a cover picture.
    fields.width = 0xFFFF;
    fields.height = 0xFFFF;
    fields.rows = 0;
    std::memset(picture, Untouched, sizeof picture);
    const CoverBitmapResult big = Decode(BitmapBytes(fields));
    EXPECT_EQ(big.Status, CoverBitmapStatus::WrongFormat) << big.Error;
    EXPECT_EQ(big.Header.Width, 0xFFFF);
    EXPECT_EQ(big.Header.Height, 0xFFFF);
    EXPECT_TRUE(PictureUntouched());
}

TEST_F(CoverBitmapReadTest, RowsAreTakenFromThePixelOffsetAfterAGap) {
    BitmapFields fields;
    fields.gapBeforeRows = 30;
    ASSERT_EQ(Decode(BitmapBytes(fields)).Status, CoverBitmapStatus::Loaded);
    EXPECT_TRUE(RowIs(0, 239));
}

TEST_F(CoverBitmapReadTest, SmallerPalettesAreTaken) {
    for (uint32_t used : {0u, 1u}) {
        SCOPED_TRACE(used);
        BitmapFields fields;
        fields.coloursUsed = used;
        fields.paletteEntries = used == 0 ? 2 : used;
        EXPECT_EQ(Decode(BitmapBytes(fields)).Status, CoverBitmapStatus::Loaded);
    }
}

TEST_F(CoverBitmapReadTest, BitmapsOfAnotherShapeAreTheWrongFormatAndLeaveThePicture) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        uint16_t bits;
        uint32_t rowBytes;
    };
    const Case cases[] = {
        {"24 bits", 320, 240, 24, 960}, {"8 bits", 320, 240, 8, 320}, {"wider", 321, 240, 1, 44},
        {"taller", 320, 241, 1, 40},    {"turned", 240, 320, 1, 32},  {"tiny", 1, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFields fields;
        fields.width = c.width;
        fields.height = c.height;
        fields.bits = c.bits;
        fields.rowBytes = c.rowBytes;
        fields.rows = static_cast<uint32_t>(c.height);
        fields.paletteEntries = c.bits <= 8 ? (1u << c.bits) : 0;
        fields.coloursUsed = 0;
        const CoverBitmapResult result = Decode(BitmapBytes(fields));
        EXPECT_EQ(result.Status, CoverBitmapStatus::WrongFormat) << result.Error;
        EXPECT_EQ(result.Header.Width, c.width);
        EXPECT_EQ(result.Header.Height, c.height);
        EXPECT_EQ(result.Header.BitsPerPixel, c.bits);
        EXPECT_TRUE(PictureUntouched());
    }
}

TEST_F(CoverBitmapReadTest, HugeClaimedSizesAreTheWrongFormatWithoutReadingAnyRows) {
    // Headers only: a file that claims gigapixels must not make the reader
    // allocate or read them.
    BitmapFields fields;
    fields.width = INT32_MAX;
    fields.height = INT32_MIN + 1;
    fields.bits = 32;
    fields.paletteEntries = 0;
    fields.rows = 0;
    const CoverBitmapResult result = Decode(BitmapBytes(fields));
    EXPECT_EQ(result.Status, CoverBitmapStatus::WrongFormat) << result.Error;
    EXPECT_EQ(result.Header.Width, INT32_MAX);
    EXPECT_EQ(result.Header.Height, INT32_MAX);
    EXPECT_TRUE(PictureUntouched());
}

// One field broken at a time; every case is refused with a reason and the
// picture is left alone.
struct HostileCase {
    const char* name;
    void (*breakFields)(BitmapFields&);
    void (*breakBytes)(std::vector<uint8_t>&);
    const char* reason; // part of the error text
};

const HostileCase HostileCases[] = {
    {"empty file", nullptr, [](std::vector<uint8_t>& b) { b.clear(); }, "too short"},
    {"only a file header", nullptr, [](std::vector<uint8_t>& b) { b.resize(14); }, "too short"},
    {"no signature", nullptr, [](std::vector<uint8_t>& b) { b[1] = 'A'; }, "signature"},
    {"OS/2 2.x header", [](BitmapFields& f) { f.infoSize = 64; }, nullptr, "header size"},
    {"unknown header size", [](BitmapFields& f) { f.infoSize = 20; }, nullptr, "header size"},
    {"file ends inside the old header", [](BitmapFields& f) { f.infoSize = 12; },
     [](std::vector<uint8_t>& b) { b.resize(14 + 8); }, "inside its bitmap header"},
    {"old header, zero width", [](BitmapFields& f) { f.infoSize = 12, f.width = 0; }, nullptr,
     "width"},
    {"old header, zero height", [](BitmapFields& f) { f.infoSize = 12, f.height = 0; }, nullptr,
     "height"},
    {"old header, no planes", [](BitmapFields& f) { f.infoSize = 12, f.planes = 0; }, nullptr,
     "planes"},
    {"old header, offset inside its 3-byte palette",
     [](BitmapFields& f) { f.infoSize = 12, f.pixelOffset = 14 + 12 + 4; }, nullptr,
     "inside the palette"},
    {"old header, rows missing", [](BitmapFields& f) { f.infoSize = 12, f.rows = 239; }, nullptr,
     "truncated"},
    {"header size past everything", nullptr,
     [](std::vector<uint8_t>& b) { test::PutLittle(b, 14, 0xFFFFFFFFu, 4); }, "header size"},
    {"file ends inside the V5 header", [](BitmapFields& f) { f.infoSize = 124; },
     [](std::vector<uint8_t>& b) { b.resize(14 + 60); }, "inside its bitmap header"},
    {"zero width", [](BitmapFields& f) { f.width = 0; }, nullptr, "width"},
    {"negative width", [](BitmapFields& f) { f.width = -320; }, nullptr, "width"},
    {"zero height", [](BitmapFields& f) { f.height = 0; }, nullptr, "height"},
    {"most negative height", [](BitmapFields& f) { f.height = INT32_MIN; }, nullptr, "height"},
    {"no planes", [](BitmapFields& f) { f.planes = 0; }, nullptr, "planes"},
    {"three bits per pixel", [](BitmapFields& f) { f.bits = 3; }, nullptr, "bits per pixel"},
    {"no bits per pixel", [](BitmapFields& f) { f.bits = 0; }, nullptr, "bits per pixel"},
    {"offset zero", [](BitmapFields& f) { f.pixelOffset = 0; }, nullptr, "inside the headers"},
    {"offset inside the info header", [](BitmapFields& f) { f.pixelOffset = 30; }, nullptr,
     "inside the headers"},
    {"offset inside the palette", [](BitmapFields& f) { f.pixelOffset = 58; }, nullptr,
     "inside the palette"},
    {"offset past the end", [](BitmapFields& f) { f.pixelOffset = 0xFFFFFFFFll; }, nullptr,
     "past the end"},
    {"offset leaves too few rows", [](BitmapFields& f) { f.pixelOffset = 62 + 40; }, nullptr,
     "truncated"},
    {"last row cut short", nullptr, [](std::vector<uint8_t>& b) { b.pop_back(); }, "truncated"},
    {"rows missing", [](BitmapFields& f) { f.rows = 120; }, nullptr, "truncated"},
    {"run-length compressed", [](BitmapFields& f) { f.compression = 1; }, nullptr, "compress"},
    {"bit fields", [](BitmapFields& f) { f.compression = 3; }, nullptr, "compress"},
    {"three palette colours", [](BitmapFields& f) { f.coloursUsed = 3; }, nullptr, "palette"},
    {"huge palette", [](BitmapFields& f) { f.coloursUsed = 0xFFFFFFFFu; }, nullptr, "palette"},
};

TEST_F(CoverBitmapReadTest, BrokenAndHostileFilesAreRefusedWithAReason) {
    for (const HostileCase& c : HostileCases) {
        SCOPED_TRACE(c.name);
        BitmapFields fields;
        if (c.breakFields != nullptr) {
            c.breakFields(fields);
        }
        std::vector<uint8_t> bytes = BitmapBytes(fields);
        if (c.breakBytes != nullptr) {
            c.breakBytes(bytes);
        }
        const CoverBitmapResult result = Decode(bytes);
        EXPECT_EQ(result.Status, CoverBitmapStatus::Unreadable);
        EXPECT_NE(result.Error.find(c.reason), std::string::npos) << result.Error;
        EXPECT_TRUE(PictureUntouched());
    }
}

class CoverBitmapFileTest : public CoverBitmapReadTest {
protected:
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder.File(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    support::TempFolder folder;
};

TEST_F(CoverBitmapFileTest, AFileReadsLikeItsBytes) {
    BitmapFields fields;
    fields.infoSize = 124;
    fields.height = -240;
    const CoverBitmapResult result =
        ReadCoverBitmap(WriteFile("a.bmp", BitmapBytes(fields)), picture);
    ASSERT_EQ(result.Status, CoverBitmapStatus::Loaded) << result.Error;
    EXPECT_TRUE(RowIs(0, 0));
    EXPECT_TRUE(RowIs(239, 239));
}

TEST_F(CoverBitmapFileTest, AFileThatIsNoBitmapOrIsCutOrIsNoFileIsRefused) {
    std::vector<uint8_t> cut = BitmapBytes(BitmapFields{});
    cut.resize(cut.size() - 40);
    std::vector<std::pair<std::string, const char*>> cases = {
        {WriteFile("cut.bmp", cut), "truncated"},
        {WriteFile("text.bmp", {'h', 'e', 'l', 'l', 'o'}), "too short"},
        {folder.File("missing.bmp"), nullptr}, // the system's reason for a missing file
        {folder.Path(), "not a regular file"},
    };
#ifndef _WIN32
    const std::string fifo = folder.File("fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.emplace_back(fifo, "not a regular file");
#endif
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const CoverBitmapResult result = ReadCoverBitmap(path, picture);
        EXPECT_EQ(result.Status, CoverBitmapStatus::Unreadable);
        if (reason == nullptr) {
            EXPECT_TRUE(support::SaysMissing(result.Error)) << result.Error;
        } else {
            EXPECT_NE(result.Error.find(reason), std::string::npos) << result.Error;
        }
        EXPECT_TRUE(PictureUntouched());
    }
}

TEST_F(CoverBitmapFileTest, AHugeBitmapFileIsTheWrongFormat) {
    BitmapFields fields;
    fields.bits = 24;
    fields.width = 4000;
    fields.height = 3000;
    fields.paletteEntries = 0;
    fields.rows = 0; // only the headers are there: the claim alone decides
    const CoverBitmapResult result =
        ReadCoverBitmap(WriteFile("big.bmp", BitmapBytes(fields)), picture);
    EXPECT_EQ(result.Status, CoverBitmapStatus::WrongFormat);
    EXPECT_EQ(result.Header.Width, 4000);
    EXPECT_TRUE(PictureUntouched());
}

} // namespace
} // namespace vx30
