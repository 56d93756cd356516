// The Functions list found while scanning in steps must equal the list built from
// the whole token list, and go to definition must find the same places from the
// name positions alone.
#include "editor/functionlist.h"
#include "editor/functionscan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <atomic>
#include <climits>
#include <cstdlib>

namespace {

struct CStepResult {
    QStringList entries;
    CFunctionIndex index;
};

// Scans in steps of `step` bytes, as the editor does between input events; `moving`:
// the text lives elsewhere at each step, as a control's text may, and where it was
// is overwritten.
CStepResult ScanInSteps(CTokenizer& t, const QByteArray& text, int step, bool moving = false)
{
    CFunctionScan scan(t);
    CScanState state;
    QByteArray place = text;
    place.detach();
    try {
        while (!t.ScanStep(place.constData(), int(place.size()), state, state.offset + step, scan)) {
            if (moving) {
                scan.KeepTexts();
                QByteArray next = text;
                next.detach();
                place.fill('x');
                place = next;
            }
        }
    } catch (const CCustomException&) {
    }
    scan.Finish();
    return {scan.Entries(), scan.Index()};
}

QByteArray Library(int blocks)
{
    QByteArray out;
    for (int n = 0; n < blocks; ++n) {
        const QByteArray id = QByteArray::number(n);
        out += "/* block " + id + " */\r\nfunction load" + id + "(src, /*o*/ opt) {\r\n  var s = \"a\\\"b\" + 'c';\r\n"
               "  return src.length - 1; // done\r\n}\r\nhandler" + id + " = function(e) { load" + id + "(e, 2); };\r\n"
               "store" + id + " = new function() { this.x = 0.5; };\r\n";
    }
    return out;
}

class FunctionScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpTokenizer(reference);
        SetUpTokenizer(stepped);
    }
    CTokenizer reference;
    CTokenizer stepped;
};

TEST_F(FunctionScanTest, StepsGiveTheEntriesAndPlacesOfTheWholeTokenList)
{
    const QByteArray cases[] = {
        "function f(a,/*x*/ b){}\nfunction g(){}\nx = function(a) {}\ny = new function() {}",
        "/*a*//*b*/function f(a){}",
        "/*a*/function f(a){}",
        "function /*c*/ g /*d*/ ( x /*e*/ /*f*/ , y, 'q', \"s\\n\", 12, -3, new, function) {}",
        "x /*c*/ = /*d*/ function(){} ; y = /*c*/ new /*d*/ function(){}; z := function(){}",
        "a = /*1*/ /*2*/ function(){} b = new /*1*/ /*2*/ function(){}",
        "= function(){} new function(){} = new function(){}",
        "function h",
        "function k x (a) {} function later(b) {} q = function(){}",
        "function open(a, b",
        "function a(b) {} v = function(){} var s = \"abc",
        "function a(b) {} /* never closed",
        "p = function p(x) {} function p(y) {} p = function(){}",
        "f\xc3\xa9 = function(){} function g\xc3\xa9(\xc3\xa9){}",
        "",
        Library(40),
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.left(80).constData());
        const QStringList want = BuildFunctionEntries(reference, text);
        for (int step : {1, 7, 1 << 20, -1, -7}) {
            const CStepResult got = ScanInSteps(stepped, text, std::abs(step), step < 0);
            ASSERT_EQ(got.entries, want) << "step " << step;
            for (const QString& entry : want) {
                bool wantDecl = false, gotDecl = true;
                const int at = LocateFunctionIn(got.index, [&text](int i) { return text[i]; }, int(text.size()), entry,
                                                &gotDecl);
                EXPECT_EQ(at, LocateFunction(reference, text, entry, &wantDecl)) << entry.toStdString();
                EXPECT_EQ(gotDecl, wantDecl);
            }
        }
    }
}

TEST_F(FunctionScanTest, ScanningInStepsGivesTheTokensOfOneRun)
{
    class CCollect : public ITokenSink {
    public:
        void OnToken(const CToken& t) override { tokens.push_back({t.code, t.value, t.start, t.end, std::string(t.text)}); }
        struct Rec {
            int code, value, start, end;
            std::string text;
            bool operator==(const Rec& o) const
            {
                return code == o.code && value == o.value && start == o.start && end == o.end && text == o.text;
            }
        };
        std::vector<Rec> tokens;
    };
    const QByteArray text = "a := -12 <> b <= c >= d; // note\r\n/* x\r\ny */ s = \"e\\tf\" + 'g' / h: x.y#";
    reference.GetSource() = text;
    ASSERT_TRUE(reference.Tokenize());
    for (int step : {1, 3, 1000}) {
        CCollect steps;
        CScanState state;
        while (!stepped.ScanStep(text.constData(), int(text.size()), state, state.offset + step, steps)) {
        }
        ASSERT_EQ(int(steps.tokens.size()), reference.GetTokenCount()) << "step " << step;
        for (int i = 0; i < reference.GetTokenCount(); ++i) {
            const CToken* t = reference.GetToken(i);
            EXPECT_EQ(steps.tokens[std::size_t(i)], (CCollect::Rec{t->code, t->value, t->start, t->end, std::string(t->text)}))
                << "token " << i << " step " << step;
        }
    }
}

// Listing with several threads, each scanning a stretch of lines from its first
// byte, must give what one scan from the start gives, wherever the stretches begin:
// inside comments, parameter lists, "name = new function" runs, before an unclosed
// string or comment at the end.
TEST_F(FunctionScanTest, ThreadsOverStretchesOfLinesListAsOneScan)
{
    const char* const pieces[] = {
        "function ", "f1", "g2", "(", ")", "a, b", "{", "}", " = ", "new ", "/* ", " */", "/*", "*/", "// c", "\n",
        "\r\n", "\"s\"", "'q'", "\"open", "h3 = function(x) {}\n", "var k4 = new function() {};\n", ";", "x",
        "function m5(p /* q\n r */, s)\n{}\n", "12", "-", ":=",
    };
    QRandomGenerator random(20261217);
    std::vector<QByteArray> texts = {Library(300), "/* one long\n comment\n" + Library(50) + "*/\nfunction z(q) {}\n",
                                     Library(80) + "s = 'never closed", Library(80) + "function open(a,\n b",
                                     // Declarations end early: the later stretches still give their assignments.
                                     "function k x\n" + Library(300), Library(20) + "function k\n" + Library(300)};
    for (int n = 0; n < 300; ++n) {
        QByteArray text;
        const int count = 20 + int(random.bounded(400));
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(std::size(pieces)))];
        texts.push_back(text);
    }
    const std::atomic<bool> goOn{false};
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(120).constData());
        const CStepResult want = ScanInSteps(reference, text, 1 << 20);
        for (int parts : {1, 2, 3, 7, 16}) {
            QStringList entries;
            CFunctionIndex index;
            ASSERT_TRUE(ListFunctionsInParallel(stepped, text.constData(), int(text.size()), parts, &goOn, &entries,
                                                &index));
            ASSERT_EQ(entries, want.entries) << parts << " parts";
            auto same = [](const std::vector<CNameSpot>& a, const std::vector<CNameSpot>& b) {
                return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CNameSpot& x, const CNameSpot& y) {
                    return x.start == y.start && x.length == y.length;
                });
            };
            EXPECT_TRUE(same(index.declarations, want.index.declarations)) << parts << " parts";
            EXPECT_TRUE(same(index.newAssignments, want.index.newAssignments)) << parts << " parts";
            EXPECT_TRUE(same(index.assignments, want.index.assignments)) << parts << " parts";
        }
    }
}

TEST_F(FunctionScanTest, ACancelledListingSetsNothing)
{
    const QByteArray text = Library(2000);
    const std::atomic<bool> stop{true};
    QStringList entries{QStringLiteral("kept")};
    CFunctionIndex index;
    EXPECT_FALSE(ListFunctionsInParallel(stepped, text.constData(), int(text.size()), 4, &stop, &entries, &index));
    EXPECT_EQ(entries, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(index.declarations.empty());
}

} // namespace

namespace {

bool SameSpots(const std::vector<CNameSpot>& a, const std::vector<CNameSpot>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CNameSpot& x, const CNameSpot& y) { return x.start == y.start && x.length == y.length; });
}

} // namespace

// A listing follows edits by scanning about them only, from the point before them to
// where its scan meets its old self; after any sequence of edits, each followed in
// groups, its entries and name places are those of a scan of the whole new text.
TEST_F(FunctionScanTest, EditsFollowedAboutThemListAsTheWholeNewText)
{
    const char* const pieces[] = {
        "function ", "f1", "(", ")", "a, b", "{", "}", " = ", "new ", "/* ", " */", "// c", "\n", "\r\n", "\"s\"",
        "\"open", "'", "h3 = function(x) {}\n", "var k4 = new function() {};\n", "function m5(p /* q\n r */, s)\n{}\n",
        "x", ";", "function k\n",
    };
    QRandomGenerator random(20261218);
    const QByteArray starts[] = {Library(4000), "function early(a) {}\n" + Library(2500) + "s = 'never closed",
                                 Library(3000) + "function open(a,\n b"};
    for (const QByteArray& start : starts) {
        for (int parts : {1, 3}) {
            QByteArray text = start;
            CFunctionListing listing(stepped);
            if (parts == 1) {
                // Listed in steps, the text moving between them as a control's may.
                while (!listing.Scan(stepped, text.constData(), int(text.size()), listing.Offset() + 10000))
                    listing.KeepTexts();
            } else {
                ASSERT_TRUE(ListFunctionsInParallel(stepped, text.constData(), int(text.size()), parts, nullptr, &listing));
            }
            ASSERT_GT(listing.PointCount(), 5u);
            for (int round = 0; round < 60; ++round) {
                // Up to four edits, near each other or not, before the listing follows.
                CEditSpan span;
                const int edits = 1 + int(random.bounded(4));
                const int near = int(random.bounded(int(text.size())));
                for (int e = 0; e < edits; ++e) {
                    const int at = random.bounded(3) ? qBound(0, near + int(random.bounded(400)) - 200, int(text.size()))
                                                     : int(random.bounded(int(text.size()) + 1));
                    const int deleted = random.bounded(2) ? std::min(int(random.bounded(60)), int(text.size()) - at) : 0;
                    const QByteArray inserted = random.bounded(4) ? QByteArray(pieces[random.bounded(int(std::size(pieces)))])
                                                                  : QByteArray();
                    text.replace(at, deleted, inserted);
                    span.Add(at, deleted, int(inserted.size()));
                }
                SCOPED_TRACE(testing::Message() << "round " << round << ", " << parts << " parts, edits at "
                                                << span.start << ".." << span.end);
                CFunctionListing::Change change;
                ASSERT_TRUE(listing.Update(stepped, text.constData(), int(text.size()), span.start, span.end, span.delta,
                                           INT_MAX, &change));
                const CStepResult want = ScanInSteps(reference, text, 1 << 20);
                ASSERT_EQ(listing.Entries(), want.entries);
                ASSERT_TRUE(SameSpots(listing.Index().declarations, want.index.declarations));
                ASSERT_TRUE(SameSpots(listing.Index().newAssignments, want.index.newAssignments));
                ASSERT_TRUE(SameSpots(listing.Index().assignments, want.index.assignments));
            }
        }
    }
    // A key typed in the middle is followed by scanning about two points' worth;
    // an edit whose effect runs on further than the budget leaves the listing as it was.
    QByteArray text = Library(4000);
    CFunctionListing listing(stepped);
    ASSERT_TRUE(ListFunctionsInParallel(stepped, text.constData(), int(text.size()), 2, nullptr, &listing));
    const int middle = int(text.indexOf("function load2000(")) + 13;
    text.insert(middle, "x");
    ASSERT_TRUE(listing.Update(stepped, text.constData(), int(text.size()), middle, middle + 1, 1,
                               3 * kListingPointBytes));
    EXPECT_TRUE(listing.Entries().contains("loadx2000 (src, opt)"));
    const QStringList before = listing.Entries();
    // Declarations end at a name without "(": every later one goes.
    text.insert(0, "function k\n");
    EXPECT_FALSE(listing.Update(stepped, text.constData(), int(text.size()), 0, 11, 11, 200000));
    EXPECT_EQ(listing.Entries(), before);
}

// Edits gathered as one replacement: the text listed, with bytes [start, end - delta)
// replaced by bytes [start, end) of the text now, is the text now.
TEST(EditSpan, GatheredEditsAreOneReplacementOfTheTextListed)
{
    QRandomGenerator random(7);
    for (int n = 0; n < 2000; ++n) {
        QByteArray listed;
        for (int i = 0, size = 20 + int(random.bounded(40)); i < size; ++i)
            listed += char('A' + i % 26);
        QByteArray now = listed;
        CEditSpan span;
        for (int e = 0, count = 1 + int(random.bounded(5)); e < count; ++e) {
            const int at = int(random.bounded(int(now.size()) + 1));
            const int deleted = std::min(int(random.bounded(6)), int(now.size()) - at);
            const QByteArray inserted(int(random.bounded(4)), char('a' + e));
            now.replace(at, deleted, inserted);
            span.Add(at, deleted, int(inserted.size()));
        }
        QByteArray rebuilt = listed;
        rebuilt.replace(span.start, span.end - span.delta - span.start, now.mid(span.start, span.end - span.start));
        ASSERT_EQ(rebuilt, now) << n;
    }
}
