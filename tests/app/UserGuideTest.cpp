// The user guide is shown with Qt's own Markdown reader: it must come out with its tables and
// with every picture found beside it.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

namespace toroid::testing {
namespace {

TEST(UserGuide, readsAsMarkdownWithItsTablesAndPictures)
{
    QFile file(QStringLiteral(TOROID_SOURCE_DIR "/docs/guide.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument guide;
    guide.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(TOROID_SOURCE_DIR "/docs/")));
    guide.setMarkdown(QString::fromUtf8(file.readAll()));

    int tables = 0;
    int pictures = 0;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1) {
            EXPECT_EQ(block.text(),
                QStringLiteral("Расчет тороидального трансформатора: руководство пользователя"));
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QImage image = guide.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            EXPECT_FALSE(image.isNull()) << name.toStdString();
            ++pictures;
        }
    }
    for (QTextFrame *frame : guide.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable *>(frame) != nullptr;
    EXPECT_EQ(pictures, 4);
    EXPECT_GE(tables, 4);
}

} // namespace
} // namespace toroid::testing
