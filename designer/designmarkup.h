#pragma once
// The markup the designer's fixed inserts, plug-in inserts and script insert put
// into a page, and the colour text it gives the page background.
#include "platform/wintypes.h"

#include <QDateTime>
#include <QString>

// String-table templates of the plug-in inserts; "$(Src)" stands for the file.
constexpr int IDS_FLASH_TEMPLATE = 157;
constexpr int IDS_SHOCKWAVE_TEMPLATE = 158;

// "#RRGGBB" in upper-case digits; red is the value's low byte.
QString BackgroundColorText(COLORREF color);
// The markup of a fixed insert command (rule, line break, paragraph, non-breaking
// space, date, time, date and time at now); empty for any other id.
QString FixedInsertMarkup(int commandId, const QDateTime& now);
// The template with every "$(Src)" replaced by the link.
QString PluginMarkup(const QString& templ, const QString& link);
// A JavaScript (or VBScript) block holding the text, as the script insert appends it.
QString WrapScriptMarkup(bool vbScript, const QString& text);
