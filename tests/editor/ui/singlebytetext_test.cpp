// A single-byte (Windows-1252) text in the editing control: drawn, copied and
// pasted as its characters, its bytes kept single.
#include "editor/ui/scintillactrl.h"
#include "foundation/text/cp1252.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
using B = QsciScintillaBase;

std::unique_ptr<CScintillaCtrl> MakeCtrl(bool singleByte, const QByteArray& text)
{
    auto c = std::make_unique<CScintillaCtrl>();
    c->resize(420, 90);
    c->send(B::SCI_SETCODEPAGE, singleByte ? 0 : B::SC_CP_UTF8);
    c->SendScintilla(B::SCI_STYLESETFONT, static_cast<unsigned long>(B::STYLE_DEFAULT), "DejaVu Sans Mono");
    c->send(B::SCI_STYLESETSIZE, B::STYLE_DEFAULT, 12);
    c->send(B::SCI_STYLESETFORE, B::STYLE_DEFAULT, 0x004000);
    c->send(B::SCI_STYLECLEARALL);
    c->send(B::SCI_SETMARGINWIDTHN, 1, 0);
    c->send(B::SCI_SETCARETSTYLE, B::CARETSTYLE_INVISIBLE);
    c->SetText(text);
    c->show();
    return c;
}

QByteArray Bytes(const CScintillaCtrl& c) { return c.GetText(); }

TEST(SingleByteText, ItsHighCharactersLookAsInAUtf8Text)
{
    // The euro sign, typographic quotes, a dash and an ellipsis of a Windows-1252
    // page, against the same characters of a UTF-8 text drawn by the component itself.
    const QByteArray single = "price: \x80 5 \x93quoted\x94 \x96 \x85 caf\xe9\nsecond \x80\x80 line";
    auto page = MakeCtrl(true, single);
    auto reference = MakeCtrl(false, cp1252::Decode(single).toUtf8());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reference.get()));
    // The glyphs are drawn over what the component measured and drew for the bytes.
    EXPECT_EQ(page->send(B::SCI_POINTXFROMPOSITION, 0, 9), reference->send(B::SCI_POINTXFROMPOSITION, 0, 11));
    const QImage shown = page->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = reference->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    // The bytes stay single.
    EXPECT_EQ(Bytes(*page), single);
}

TEST(SingleByteText, CopyAndPasteCarryTheCharactersAndRefuseWhatThePageLacks)
{
    CFakePrompt prompt;
    auto page = MakeCtrl(true, "a\x80" "b");
    page->send(B::SCI_SETSEL, 1, 2);
    page->send(B::SCI_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\xe2\x82\xac"));

    QApplication::clipboard()->setText(QString::fromUtf8("\xe2\x80\x9c" "caf\xc3\xa9\xe2\x80\x9d"));
    page->send(B::SCI_SETSEL, 3, 3);
    page->send(B::SCI_PASTE);
    EXPECT_EQ(Bytes(*page), "a\x80" "b\x93" "caf\xe9\x94");

    // A character Windows-1252 lacks: nothing is pasted, and the user is told why.
    QApplication::clipboard()->setText(QString::fromUtf8("x\xe2\x86\x92y"));
    page->send(B::SCI_PASTE);
    EXPECT_EQ(Bytes(*page), "a\x80" "b\x93" "caf\xe9\x94");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.messages.isEmpty(); }, 2000));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains(QString::fromUtf8("\"\xe2\x86\x92\" (U+2192)")))
        << prompt.messages[0].text.toStdString();

    // A UTF-8 text pastes as UTF-8.
    auto utf8 = MakeCtrl(false, "");
    utf8->send(B::SCI_PASTE);
    EXPECT_EQ(Bytes(*utf8), "x\xe2\x86\x92y");
}
}
