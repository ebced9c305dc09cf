/*
 * Chooses fonts by trying fixed lists of CJK family names in order and taking the first the font
 * database knows. When none is installed it falls back to Qt's default font, or to the system's
 * fixed font for monospaced text. The title font is the interface font made bold, so both follow
 * whatever the search finds.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace korv::ui {

namespace {

QString firstInstalled(const QStringList& families)
{
    // hasFamily also resolves aliases, so "SimSun" is found where Windows lists it as 宋体.
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    // An empty name tells the callers that no listed family is installed.
    return {};
}

} // namespace

QFont interfaceFont(int pointSize)
{
    const QString family =
        firstInstalled({u"SimSun"_s, u"SimHei"_s, u"Microsoft YaHei"_s, u"WenQuanYi Micro Hei"_s,
                        u"Noto Sans CJK SC"_s, u"Noto Sans SC"_s});
    // A default QFont carries the application's current font family, so an unmatched list changes
    // only the size.
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPointSize(pointSize);
    return font;
}

QFont titleFont(int pointSize)
{
    QFont font = interfaceFont(pointSize);
    font.setBold(true);
    return font;
}

QFont monospacedCjkFont(int pointSize)
{
    const QString family = firstInstalled(
        {u"SimSun"_s, u"NSimSun"_s, u"WenQuanYi Micro Hei Mono"_s, u"Noto Sans Mono CJK SC"_s});
    QFont font =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
    font.setPointSize(pointSize);
    // Fixed pitch and the monospace hint are set whichever family was found, the system fallback
    // included.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace korv::ui
