#include "draw/ImageLists.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vx30 {
namespace {

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++count;
            }
        }
    }
    return count;
}

std::string Name(const QString& path) {
    return path.toStdString();
}

struct ListCase {
    const char* name;
    std::function<const std::vector<QImage>&()> list;
    std::function<std::vector<QString>()> files;
    std::size_t count;
    QSize size;
    // The entries other parts of the program draw by number.
    std::vector<int> usedIndexes;
};

std::vector<ListCase> ListCases() {
    return {
        // 0 trouble-code sign; item icons of the list, gauges and curve buttons;
        // 19..22 the lamps. Entry 2 is drawn but used by nothing.
        {"ImageList24x24",
         ImageList24x24,
         ImageList24x24Files,
         ImageList24x24Count,
         QSize(24, 24),
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        // tab icons 21, 9, 4, 19, 8, 24, 18; the curve page's file button 10 and 2
        {"ImageList32x32",
         ImageList32x32,
         ImageList32x32Files,
         ImageList32x32Count,
         QSize(32, 32),
         {2, 4, 8, 9, 10, 18, 19, 21, 24}},
        // 0 the "Return Home" buttons
        {"ImageList64x64",
         ImageList64x64,
         ImageList64x64Files,
         ImageList64x64Count,
         QSize(64, 64),
         {0}},
    };
}

TEST(ImageLists, EveryEntryRendersAtItsSizeAndIsNotBlank) {
    for (const ListCase& list : ListCases()) {
        SCOPED_TRACE(list.name);
        const std::vector<QImage>& images = list.list();
        ASSERT_EQ(images.size(), list.count);
        ASSERT_EQ(list.files().size(), list.count);
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(Name(list.files()[i]));
            ASSERT_FALSE(images[i].isNull());
            EXPECT_EQ(images[i].size(), list.size);
            EXPECT_EQ(images[i].format(), QImage::Format_ARGB32_Premultiplied);
            // A picture that is mostly empty at its size would be a faint smudge.
            EXPECT_GT(OpaquePixels(images[i]), list.size.width() * list.size.height() / 8);
        }
    }
}

TEST(ImageLists, EveryIndexTheProgramUsesExists) {
    for (const ListCase& list : ListCases()) {
        SCOPED_TRACE(list.name);
        const std::vector<QImage>& images = list.list();
        for (int index : list.usedIndexes) {
            SCOPED_TRACE(index);
            ASSERT_LT(static_cast<std::size_t>(index), images.size());
            EXPECT_GT(OpaquePixels(images[index]), 0);
        }
    }
}

// The lists are drawn over grid cells, gauge faces and the alert box: a
// picture must leave its corners clear so the background shows through.
TEST(ImageLists, CornersAreTransparent) {
    for (const ListCase& list : ListCases()) {
        SCOPED_TRACE(list.name);
        const std::vector<QImage>& images = list.list();
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(Name(list.files()[i]));
            const QImage& image = images[i];
            const int right = image.width() - 1;
            const int bottom = image.height() - 1;
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(right, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(0, bottom)), 0);
            EXPECT_EQ(qAlpha(image.pixel(right, bottom)), 0);
        }
    }
}

// A file drawn on another grid would be scaled into its list and come out
// blurred, so each file must declare the size its list renders it at.
TEST(ImageLists, FilesAreDrawnForTheirListSize) {
    for (const ListCase& list : ListCases()) {
        SCOPED_TRACE(list.name);
        for (const QString& path : list.files()) {
            SCOPED_TRACE(Name(path));
            QSvgRenderer renderer(path);
            ASSERT_TRUE(renderer.isValid());
            EXPECT_EQ(renderer.defaultSize(), list.size);
            EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(list.size)));
        }
    }
}

// Files are named for their index, so the list order and the folder listing
// can be compared by eye; a slip in the order would put a picture in the
// wrong place.
TEST(ImageLists, FileNamesCarryTheirIndex) {
    for (const ListCase& list : ListCases()) {
        SCOPED_TRACE(list.name);
        const std::vector<QString> files = list.files();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QString prefix = QStringLiteral("%1-").arg(i, 2, 10, QLatin1Char('0'));
            EXPECT_TRUE(files[i].section(QLatin1Char('/'), -1).startsWith(prefix))
                << Name(files[i]) << " at index " << i;
        }
    }
}

bool IsRed(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90 && qAlpha(pixel) == 255;
}

bool IsWhite(QRgb pixel) {
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240 && qAlpha(pixel) == 255;
}

// The alert box draws the four lamps by number: each is a red disc with a
// white sign, so a lamp drawn in the wrong slot or colour shows here.
TEST(ImageLists, LampsAreRedDiscsWithAWhiteSign) {
    const std::vector<QImage>& images = ImageList24x24();
    for (int index = 19; index <= 22; ++index) {
        SCOPED_TRACE(index);
        const QImage& lamp = images[index];
        int red = 0;
        int white = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                red += IsRed(lamp.pixel(x, y)) ? 1 : 0;
                white += IsWhite(lamp.pixel(x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(red, 200);
        EXPECT_GT(white, 20);
        // the disc fills the picture: its rim lies near every edge
        EXPECT_TRUE(IsRed(lamp.pixel(3, 12)));
        EXPECT_TRUE(IsRed(lamp.pixel(20, 12)) || IsWhite(lamp.pixel(20, 12)));
        EXPECT_TRUE(IsRed(lamp.pixel(12, 3)) || IsWhite(lamp.pixel(12, 3)));
    }
}

TEST(ImageLists, ConnectButtonShowsTheTwoPortStates) {
    const std::vector<QImage>& connect = ConnectButtonImageList();
    ASSERT_EQ(connect.size(), 2u);
    EXPECT_EQ(connect[0], ImageList64x64()[Image64::PortClosed]);
    EXPECT_EQ(connect[1], ImageList64x64()[Image64::PortOpen]);
    EXPECT_NE(connect[0], connect[1]);
}

struct PictureCase {
    const char* name;
    const QImage& image;
    QSize size;
};

TEST(Pictures, LogosRenderAtTheirSizes) {
    const std::vector<PictureCase> cases = {
        {"MakerLogo", MakerLogo(), QSize(287, 60)},
        {"SplashLogo", SplashLogo(), QSize(530, 110)},
        {"AboutLogo", AboutLogo(), QSize(300, 164)},
        {"MakerBuilding", MakerBuilding(), QSize(200, 134)},
        {"PageBackground", PageBackground(), QSize(1010, 610)},
    };
    for (const PictureCase& picture : cases) {
        SCOPED_TRACE(picture.name);
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.image.size(), picture.size);
        EXPECT_EQ(picture.image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_GT(OpaquePixels(picture.image), picture.size.width() * picture.size.height() / 10);
    }
    // The logos sit on the window's colour; the page background covers its page.
    EXPECT_EQ(qAlpha(MakerLogo().pixel(286, 0)), 0);
    EXPECT_EQ(qAlpha(SplashLogo().pixel(0, 0)), 0);
    EXPECT_EQ(OpaquePixels(PageBackground()), 1010 * 610);
    // The maker's works are a picture in a frame, filled to its edges.
    EXPECT_EQ(OpaquePixels(MakerBuilding()), 200 * 134);
}

TEST(Pictures, IndicatorFramesAnimate) {
    const struct {
        const char* name;
        const std::vector<QImage>& frames;
        std::size_t count;
    } animations[] = {
        {"CommunicationFrames", CommunicationFrames(), CommunicationFrameCount},
        {"StopFrames", StopFrames(), StopFrameCount},
    };
    for (const auto& animation : animations) {
        SCOPED_TRACE(animation.name);
        ASSERT_EQ(animation.frames.size(), animation.count);
        for (std::size_t k = 0; k < animation.frames.size(); ++k) {
            SCOPED_TRACE(k);
            const QImage& frame = animation.frames[k];
            ASSERT_FALSE(frame.isNull());
            EXPECT_EQ(frame.size(), QSize(80, 80));
            EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_GT(OpaquePixels(frame), 80 * 80 / 8);
            // each frame differs from the one before, the last from the first
            const QImage& previous = animation.frames[(k + animation.count - 1) % animation.count];
            EXPECT_NE(frame, previous);
        }
    }
    // The two images replace each other at the same place: they must differ.
    EXPECT_NE(CommunicationFrames()[0], StopFrames()[0]);
}

TEST(RenderSvg, FailuresGiveANullImage) {
    EXPECT_TRUE(RenderSvg(QStringLiteral(":/icons/24/no-such-file.svg"), QSize(24, 24)).isNull());
    EXPECT_TRUE(RenderSvg(ImageList24x24Files()[0], QSize(0, 24)).isNull());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString broken = folder.filePath(QStringLiteral("broken.svg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\"");
    file.close();
    EXPECT_TRUE(RenderSvg(broken, QSize(24, 24)).isNull());
}

TEST(RenderSvg, RendersAListPictureAtAnotherSize) {
    const QImage large =
        RenderSvg(ImageList32x32Files()[Image32::ParameterDownload], QSize(48, 48));
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.size(), QSize(48, 48));
    EXPECT_GT(OpaquePixels(large), 48 * 48 / 8);
}

// Every SVG in the source tree must parse and be compiled in, and the
// resources must hold nothing that is not in the source tree.
TEST(IconFiles, EverySourceFileParsesAndIsCompiledIn) {
    ImageList24x24(); // the first use registers the compiled-in resources
    const QString root = QStringLiteral(VX30_SOURCE_DIR "/resources/icons");
    std::set<QString> sourceFiles;
    QDirIterator source(root, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (source.hasNext()) {
        const QString path = source.next();
        SCOPED_TRACE(Name(path));
        EXPECT_TRUE(QSvgRenderer(path).isValid());
        const QString relative = QDir(root).relativeFilePath(path);
        sourceFiles.insert(relative);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/") + relative));
    }
    EXPECT_GT(sourceFiles.size(), 0u);

    QDirIterator resources(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    int compiledIn = 0;
    while (resources.hasNext()) {
        const QString path = resources.next();
        SCOPED_TRACE(Name(path));
        EXPECT_TRUE(QSvgRenderer(path).isValid());
        EXPECT_EQ(sourceFiles.count(path.mid(QStringLiteral(":/icons/").size())), 1u);
        ++compiledIn;
    }
    EXPECT_EQ(static_cast<std::size_t>(compiledIn), sourceFiles.size());
}

} // namespace
} // namespace vx30
