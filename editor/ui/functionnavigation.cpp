#include "editor/ui/functionnavigation.h"

#include "editor/functionlist.h"
#include "editor/ui/scintillatext.h"

#include <Qsci/qsciscintillabase.h>

CFunctionTarget FindFunctionDefinition(QsciScintillaBase* ctrl, const QString& entry,
                                       const std::function<void()>& rebuild)
{
    CFunctionTarget target;
    for (int round = 0; round < 2; ++round) {
        const QByteArray text = SciTextRange(ctrl, 0, ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const int at = LocateFunction(theFunctionTokenizer, text, entry, &target.declaration);
        if (at >= 0) {
            target.position = at;
            target.line = static_cast<int>(ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, at));
            return target;
        }
        if (round == 0 && rebuild)
            rebuild();
    }
    target.position = -1;
    return target;
}
