#pragma once

#include <QDebug>
#include <QList>
#include <QQueue>

#include <optional>

namespace korv::ui {

// How a dialog of the suite behaves under test: tests queue the answers, every dialog
// is recorded, and in test mode a dialog nobody queued an answer for takes its default
// and is counted instead of waiting for a click that never comes.
template <typename Answer, typename Shown> class AnswerQueue
{
public:
    void setTestMode(bool on) { m_testMode = on; }
    void enqueue(Answer answer) { m_answers.enqueue(std::move(answer)); }

    // nullopt: no test is answering, so the dialog must be shown to a person.
    std::optional<Answer> record(Shown shown, const Answer& defaultAnswer, const QString& text)
    {
        m_shown.append(std::move(shown));
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        if (!m_testMode)
            return std::nullopt;
        ++m_unanswered;
        qWarning().noquote() << "Dialog without a queued answer took its default:" << text;
        return defaultAnswer;
    }

    QList<Shown> shown() const { return m_shown; }
    int unansweredCount() const { return m_unanswered; }
    qsizetype queuedCount() const { return m_answers.size(); }

    void clearShown()
    {
        m_shown.clear();
        m_unanswered = 0;
    }

private:
    QQueue<Answer> m_answers;
    QList<Shown> m_shown;
    int m_unanswered = 0;
    bool m_testMode = false;
};

} // namespace korv::ui
