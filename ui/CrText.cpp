#include "CrText.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace korv::ui {

QString crToLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(u"\r\n"_s, u"\n"_s);
    result.replace(u'\r', u'\n');
    return result;
}

void setCrText(QLabel* label, const QString& text)
{
    // Exam texts may hold "<" and must never be taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(crToLineBreaks(text));
}

} // namespace korv::ui
