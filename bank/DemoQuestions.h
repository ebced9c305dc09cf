#pragma once

#include <QList>
#include <QString>

namespace korv::bank {

struct DemoQuestion
{
    int type;          // 1 单选题, 2 多选题, 3 是非题, 4 填空题
    QString section;   // chapter label shown to the candidate
    QString content;   // the question text, one line
    QString key;       // "A".."D"; letters in order such as "ACD"; "Y"/"N"; or the expected text
    QString select[5]; // option texts A..E, empty where unused
};

// The demo questions in bank order: all of type 1, then 2, then 3, then 4.
QList<DemoQuestion> demoQuestions();

} // namespace korv::bank
