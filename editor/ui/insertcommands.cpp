/*
 * Carries out the insert commands of a code window. Execute offers the command id to the
 * table-driven groups first (wrap tags, skeletons, fixed inserts, snippets, PHP function names,
 * page-designer generators) and leaves the rest to a switch whose handlers ask the user, the style
 * bar or the host for what they need. The handlers mostly build a piece of markup or code and put
 * it in place of the control's selection, and they skip that step when a dialog yields nothing.
 * Control and host are plain pointers that must outlive the object.
 */
#include "editor/ui/insertcommands.h"

#include "editor/editor_ids.h"
#include "editor/htmlinserts.h"
#include "editor/phpfunctions.h"
#include "editor/phpgenerators.h"
#include "editor/skeletons.h"
#include "editor/ui/codeviewhost.h"
#include "editor/ui/scintillatext.h"
#include "editor/ui/simplehtmlgenerators.h"
#include "editor/ui/textprompt.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/frameroles.h"
#include "platform/prompt.h"
#include "foundation/ui/colordialog.h"

#include <QDateTime>
#include <QFile>
#include <Qsci/qsciscintillabase.h>

namespace {

// Commands served by the page designer's dialogs and generators.
const int kGeneratorCommands[] = {
    ID_INSERT_TABLE, ID_INSERT_SYMBOL, ID_INSERT_LINK, ID_INSERT_LAYER, ID_INSERT_IMAGE,
    ID_INSERT_SOUND, ID_INSERT_VIDEO, ID_INSERT_FLASH, ID_INSERT_SHOCKWAVE,
    ID_INSERT_FORM, ID_INSERT_FORM_BUTTON, ID_INSERT_FORM_CHECKBOX, ID_INSERT_FORM_RADIO,
    ID_INSERT_FORM_LIST, ID_INSERT_FORM_TEXT, ID_INSERT_FORM_HIDDEN,
    ID_RESOURCE_INSERT_MEDIA, ID_RESOURCE_INSERT_OBJECT,
};

bool IsGeneratorCommand(int id)
{
    return std::find(std::begin(kGeneratorCommands), std::end(kGeneratorCommands), id) != std::end(kGeneratorCommands);
}

// Picks out the generator ids that share the form dialog. A form id must stand in
// kGeneratorCommands as well, because Execute reaches InsertFromGenerator only through that table.
bool IsFormCommand(int id)
{
    switch (id) {
    case ID_INSERT_FORM: case ID_INSERT_FORM_BUTTON: case ID_INSERT_FORM_CHECKBOX: case ID_INSERT_FORM_RADIO:
    case ID_INSERT_FORM_LIST: case ID_INSERT_FORM_TEXT: case ID_INSERT_FORM_HIDDEN:
        return true;
    default:
        return false;
    }
}

} // namespace

CInsertCommands::CInsertCommands(QsciScintillaBase* ctrl, ICodeViewHost* host) : m_ctrl(ctrl), m_host(host) {}

const QList<int>& CInsertCommands::CommandIds()
{
    // Built once, on the first call, by a lambda that is run on the spot; later calls return a
    // reference to the same list. The snippet ids are a closed range, so the loop takes in the
    // last one too.
    static const QList<int> ids = [] {
        QList<int> list = {
            ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE, ID_FORMAT_H1, ID_FORMAT_H2, ID_FORMAT_H3,
            ID_FORMAT_ALIGN_LEFT, ID_FORMAT_CENTER, ID_FORMAT_ALIGN_RIGHT, ID_INSERT_NEW_PARAGRAPH,
            ID_INSERT_UNORDERED_LIST, ID_INSERT_ORDERED_LIST, ID_OPERATOR_FUNCTION,
            ID_STYLEBAR_FONT_NAME, ID_STYLEBAR_BLOCK_FORMAT, ID_STYLEBAR_FONT_SIZE,
            ID_INSERT_COLOR_HEX, ID_INSERT_COLOR_RGB, ID_FORMAT_FONT_COLOR,
            ID_INSERT_DATE, ID_INSERT_TIME, ID_INSERT_DATE_TIME, ID_INSERT_ANCHOR, ID_INSERT_HTA_TAG,
            ID_RESOURCE_INSERT_IMAGE, ID_PHP_CLASS_CONSTRUCTOR, ID_PHP_GET_SET,
        };
        list += SkeletonCommandIds();
        list += FixedInsertCommandIds();
        list += QList<int>(std::begin(kGeneratorCommands), std::end(kGeneratorCommands));
        for (int id = ID_SNIPPET_FIRST; id <= ID_SNIPPET_LAST; ++id)
            list.append(id);
        for (const CPhpFunctionCommand& c : PhpFunctionCommands())
            list.append(c.id);
        return list;
    }();
    return ids;
}

// Only generator commands can be disabled here. An id this class does not know also gives true, so
// this does not tell whether a command is served; Execute does.
bool CInsertCommands::IsEnabled(int commandId) const
{
    if (IsGeneratorCommand(commandId))
        return ActiveHtmlGenerators().Provides(commandId);
    return true;
}

bool CInsertCommands::Execute(int id)
{
    QByteArray open, close;
    CInsertion ins;
    // The first group that knows the id wins, so the order decides if an id is in two of them. The
    // Find and Make calls both test the id and fill in their result, which is why their output
    // variables are declared before the chain.
    if (FindWrapTags(id, &open, &close)) {
        WrapSelectionInTag(open, close);
    } else if (MakeSkeleton(id, SciIndentAtSelection(m_ctrl), &ins) || FindFixedInsert(id, &ins)) {
        SciApplyInsertion(m_ctrl, ins);
    } else if (id >= ID_SNIPPET_FIRST && id <= ID_SNIPPET_LAST) {
        InsertSnippet(id);
    } else if (!PhpFunctionName(id).isEmpty()) {
        SciReplaceSelection(m_ctrl, PhpFunctionName(id));
    } else if (IsGeneratorCommand(id)) {
        InsertFromGenerator(id);
    } else {
        switch (id) {
        case ID_INSERT_UNORDERED_LIST: InsertList('u'); break;
        case ID_INSERT_ORDERED_LIST: InsertList('o'); break;
        case ID_OPERATOR_FUNCTION: InsertFunctionSkeleton(); break;
        case ID_STYLEBAR_FONT_NAME:
        case ID_STYLEBAR_BLOCK_FORMAT:
        case ID_STYLEBAR_FONT_SIZE: ApplyStyleBar(id); break;
        case ID_INSERT_COLOR_HEX:
        case ID_INSERT_COLOR_RGB: InsertColor(id); break;
        case ID_FORMAT_FONT_COLOR: InsertFontColor(); break;
        case ID_INSERT_DATE:
        case ID_INSERT_TIME:
        case ID_INSERT_DATE_TIME:
            SciReplaceSelection(m_ctrl, DateTimeText(id, QDateTime::currentDateTime()));
            break;
        case ID_INSERT_ANCHOR: {
            QString name;
            // An accepted but empty name is treated like a cancelled prompt: the selection stays
            // as it was.
            if (AskForText(m_host->DialogParent(), QStringLiteral("Insert New Anchor"), QString(), &name,
                           QStringLiteral("Anchor &name:")) &&
                !name.isEmpty())
                SciReplaceSelection(m_ctrl, ActiveHtmlGenerators().GetAnchorHTML(name.toUtf8()));
            break;
        }
        case ID_INSERT_HTA_TAG: InsertHtaTag(); break;
        case ID_RESOURCE_INSERT_IMAGE: InsertResourceImage(); break;
        case ID_PHP_CLASS_CONSTRUCTOR: InsertPhpClassConstructor(); break;
        case ID_PHP_GET_SET: InsertPhpGetSetFunctions(); break;
        // False means that no group knows the id. A cancelled dialog or an empty result still
        // counts as handled and gives true.
        default: return false;
        }
    }
    return true;
}

// Puts the tags round the selected text and selects again by offsets that count from the start of
// the new text. The start has to be read before the replacement moves the selection. With a start
// of 100 and offsets 3 and 8, the new selection runs from 103 to 108.
void CInsertCommands::WrapSelectionInTag(const QByteArray& openTag, const QByteArray& closeName)
{
    const long start = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const CInsertion ins = WrapInTag(openTag, closeName, SciGetSelectedText(m_ctrl));
    SciReplaceSelection(m_ctrl, ins.text);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, start + ins.selStart, start + ins.selEnd);
}

void CInsertCommands::InsertList(char letter)
{
    SciApplyInsertion(m_ctrl, MakeList(letter, SciIndentAtSelection(m_ctrl)));
}

// Empty markup leaves the text alone. Without the test, a selection would be replaced by nothing
// and so deleted.
void CInsertCommands::InsertMediaForFile(const QString& relativePath)
{
    const QByteArray html = ActiveHtmlGenerators().GetMediaHTML(relativePath);
    if (!html.isEmpty())
        SciReplaceSelection(m_ctrl, html);
}

void CInsertCommands::InsertFunctionSkeleton()
{
    QString name;
    if (!AskForText(m_host->DialogParent(), QStringLiteral("Function Name"), QString(), &name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return; // "function ()" helps nobody
    // MakeFunctionSkeleton fills this in beside the code it returns. It goes straight into the
    // Functions list, when the frame has one, so the new function is listed without a rebuild.
    QByteArray entry;
    SciApplyInsertion(m_ctrl, MakeFunctionSkeleton(name.toUtf8(), SciIndentAtSelection(m_ctrl), &entry));
    if (IFunctionsList* list = FrameRoles().functionsList)
        list->AddString(QString::fromUtf8(entry));
}

// The command id is also the id of the string resource that holds the snippet, so a snippet needs
// a string under its own number. A missing or empty string inserts nothing.
void CInsertCommands::InsertSnippet(int commandId)
{
    const QString text = LoadStr(commandId);
    if (!text.isEmpty())
        SciReplaceSelection(m_ctrl, text.toUtf8());
}

// Reads the current choice from the style bar and wraps the selection in it. The last branch takes
// font size, the one other id that Execute sends here. An empty font name or block tag wraps
// nothing. The closing name is passed apart from the opening tag for fonts, while a block format
// uses the same text for both.
void CInsertCommands::ApplyStyleBar(int commandId)
{
    IStyleBar* styleBar = FrameRoles().styleBar;
    if (!styleBar)
        return;
    if (commandId == ID_STYLEBAR_FONT_NAME) {
        const QString name = styleBar->GetStyleBarFontName();
        if (!name.isEmpty())
            WrapSelectionInTag(FontFaceTag(name.toUtf8()), "font");
    } else if (commandId == ID_STYLEBAR_BLOCK_FORMAT) {
        const QByteArray tag = BlockFormatTag(styleBar->GetStyleBarBlockFormatIndex());
        if (!tag.isEmpty())
            WrapSelectionInTag(tag, tag);
    } else {
        WrapSelectionInTag(FontSizeTag(styleBar->GetStyleBarFontSize()), "font");
    }
}

void CInsertCommands::InsertColor(int commandId)
{
    COLORREF color = 0;
    if (!ChooseColor(m_host->DialogParent(), 0, false, &color))
        return;
    SciReplaceSelection(m_ctrl, commandId == ID_INSERT_COLOR_HEX ? ColorHexText(color) : ColorRgbText(color));
}

// Starts the dialog at the colour chosen last and stores the new one only after the user accepts,
// so cancelling keeps the old choice. With no stored colour to point to, the dialog starts at 0
// and the choice is not kept. InsertColor neither reads nor changes the stored colour.
void CInsertCommands::InsertFontColor()
{
    COLORREF* last = GetLastColorChoice();
    COLORREF color = 0;
    if (!ChooseColor(m_host->DialogParent(), last ? *last : 0, true, &color))
        return;
    if (last)
        *last = color;
    WrapSelectionInTag(FontColorTag(color), "font");
}

// Cases that fill html and break share the insertion at the end, where empty markup means that
// nothing is to be done. The media and object cases insert through their own helpers and return,
// so they must not fall through to it. Provides is asked again here because Execute does not call
// IsEnabled first.
void CInsertCommands::InsertFromGenerator(int id)
{
    IHtmlGenerators& gen = ActiveHtmlGenerators();
    if (!gen.Provides(id))
        return;
    QWidget* parent = m_host->DialogParent();
    const QString docPath = m_host->GetDocPathName();
    QByteArray html;
    switch (id) {
    case ID_INSERT_TABLE: html = gen.RunTableDialog(SciIndentAtSelection(m_ctrl), parent); break;
    case ID_INSERT_SYMBOL: html = gen.RunSymbolDialog(parent); break;
    case ID_INSERT_LINK: {
        const QByteArray address = gen.RunLinkDialog(parent);
        // The selected text is handed to LinkHtml because the insertion below replaces the
        // selection, and the text would otherwise be lost.
        if (!address.isEmpty())
            html = LinkHtml(address, SciGetSelectedText(m_ctrl));
        break;
    }
    case ID_INSERT_LAYER: html = gen.GetNextLayerHTML(); break;
    case ID_INSERT_IMAGE: html = gen.GetImageHTML(parent, docPath); break;
    case ID_INSERT_SOUND:
    case ID_INSERT_VIDEO: {
        const QString path = gen.SelectMediaFile(id == ID_INSERT_SOUND ? IHtmlGenerators::Sound : IHtmlGenerators::Video,
                                                 parent, docPath);
        if (!path.isEmpty())
            InsertMediaForFile(path);
        return;
    }
    case ID_INSERT_FLASH:
        // The path needs no test here or in the Shockwave case, as InsertObjectTemplate returns on
        // an empty one.
        InsertObjectTemplate(IDS_FLASH_OBJECT_TEMPLATE, gen.SelectMediaFile(IHtmlGenerators::Flash, parent, docPath));
        return;
    case ID_INSERT_SHOCKWAVE:
        InsertObjectTemplate(IDS_SHOCKWAVE_OBJECT_TEMPLATE,
                             gen.SelectMediaFile(IHtmlGenerators::Shockwave, parent, docPath));
        return;
    case ID_RESOURCE_INSERT_MEDIA:
    case ID_RESOURCE_INSERT_OBJECT: {
        const QString file = m_host->GetResourceManagerFile();
        if (file.isEmpty())
            return;
        // The file picked in the resource manager is resolved against the document's folder before
        // use. An empty result inserts nothing in either branch: one tests it here, the other
        // inside InsertObjectTemplate.
        const QString path = gen.ResolveResourcePath(m_host->GetDocFolder(), file);
        if (id == ID_RESOURCE_INSERT_MEDIA) {
            if (!path.isEmpty())
                InsertMediaForFile(path);
        } else {
            InsertObjectTemplate(IDS_SHOCKWAVE_OBJECT_TEMPLATE, path);
        }
        return;
    }
    default:
        if (IsFormCommand(id))
            html = gen.RunFormDialog(id, parent);
        break;
    }
    if (!html.isEmpty())
        SciReplaceSelection(m_ctrl, html);
}

// Takes three steps, each of which can end the command with the text unchanged: a file must be
// picked in the resource manager, it must resolve to a link from the document's folder, and the
// image markup must not be empty. The generator gets both the link and the original file.
void CInsertCommands::InsertResourceImage()
{
    const QString file = m_host->GetResourceManagerFile();
    if (file.isEmpty())
        return;
    IHtmlGenerators& gen = ActiveHtmlGenerators();
    const QString link = gen.ResolveResourcePath(m_host->GetDocFolder(), file);
    if (link.isEmpty())
        return;
    const QByteArray html = gen.GetResourceImageHTML(m_host->DialogParent(), m_host->GetDocPathName(), link, file);
    if (!html.isEmpty())
        SciReplaceSelection(m_ctrl, html);
}

void CInsertCommands::InsertObjectTemplate(int stringId, const QString& path)
{
    if (path.isEmpty())
        return;
    SciReplaceSelection(m_ctrl, FillObjectTemplate(LoadStr(stringId).toUtf8(), path.toUtf8()));
}

// Hands the text to the host together with the selection's range and indent, instead of replacing
// the selection here as the other handlers do. The host's template insertion takes it from there.
void CInsertCommands::InsertHtaTag()
{
    QByteArray text;
    QFile file(GetAppFolder() + QStringLiteral("Bin/HTATag.hta"));
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    m_host->InsertTemplate(text, m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                           m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), SciIndentAtSelection(m_ctrl));
}

// The selection must hold the class header. Without one, the quick help topic is shown and the
// text is not touched. The constructor is added behind the selected text, which has to be part of
// the replacement or the class header would vanish.
void CInsertCommands::InsertPhpClassConstructor()
{
    const QByteArray selected = SciGetSelectedText(m_ctrl);
    const QList<QByteArray> vars = CollectPhpVars(selected);
    QByteArray className, parentName;
    if (!FindPhpClassHeader(selected, &className, &parentName)) {
        if (IQuickHelp* help = FrameRoles().quickHelp)
            help->ShowQuickHelp(QStringLiteral("ClassConstructor"));
        return;
    }
    SciReplaceSelection(m_ctrl, selected + MakePhpConstructor(className, parentName, vars));
}

void CInsertCommands::InsertPhpGetSetFunctions()
{
    const QByteArray selected = SciGetSelectedText(m_ctrl);
    const QList<QByteArray> vars = CollectPhpVars(selected);
    // The functions are made from the variables found in the selection, so a selection without any
    // leads to the help topic instead.
    if (vars.isEmpty()) {
        if (IQuickHelp* help = FrameRoles().quickHelp)
            help->ShowQuickHelp(QStringLiteral("GetSet"));
        return;
    }
    SciReplaceSelection(m_ctrl, selected + MakePhpGetSetFunctions(vars));
}
