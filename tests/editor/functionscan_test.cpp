// The Functions list found while scanning in steps must equal the list built from
// the whole token list, and go to definition must find the same places from the
// name positions alone.
#include "editor/functionlist.h"
#include "editor/functionscan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <atomic>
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
