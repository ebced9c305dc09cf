#include "ScoreAnalysis.h"

#include "tally/CodeUnitOrder.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// A question text spreads over lines in the bank; a spreadsheet row shows one.
QString onOneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            line += u' ';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\u2028' || c == u'\u2029') {
            line += u' ';
        } else {
            line += text[i];
        }
    }
    return line;
}

struct Holder
{
    int candidate = 0; // index into the candidates, so their order breaks ties
    const AnswerRow* row = nullptr;
};

struct Seen
{
    QuestionType type = QuestionType::SingleChoice;
    QList<Holder> holders; // in candidate order
};

// How many of the first `g` holders in `order` answered right.
int rightAmongFirst(const QList<Holder>& holders, const QList<int>& order, int g)
{
    int right = 0;
    for (int i = 0; i < g; ++i)
        right += holders[order[i]].row->right ? 1 : 0;
    return right;
}

// Right answers in the top group less those in the bottom group, and the groups' size.
struct Spread
{
    int topMinusBottom = 0;
    int groupSize = 1;
};

Spread spreadOf(const QList<CandidateAnswers>& candidates, const QList<Holder>& holders)
{
    const int n = static_cast<int>(holders.size());
    const int g = extremeGroupSize(n);
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // The holders are in candidate order, so a stable sort takes the earlier of two
    // equal totals first, into the top and into the bottom group alike.
    const auto totalOf = [&](int i) { return candidates[holders[i].candidate].total; };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return totalOf(a) > totalOf(b); });
    const int top = rightAmongFirst(holders, order, g);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return totalOf(a) < totalOf(b); });
    const int bottom = rightAmongFirst(holders, order, g);
    return {top - bottom, g};
}

void findCommonWrong(const QList<Holder>& holders, QuestionAnalysis& analysis)
{
    QHash<QString, int> counts;
    for (const Holder& holder : holders) {
        if (!holder.row->right && !holder.row->answer.isEmpty())
            ++counts[holder.row->answer];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > analysis.commonWrongCount ||
            (it.value() == analysis.commonWrongCount &&
             codeUnitsBefore(it.key(), analysis.commonWrong))) {
            analysis.commonWrong = it.key();
            analysis.commonWrongCount = it.value();
        }
    }
}

} // namespace

QList<QuestionAnalysis> analyseQuestions(const QList<CandidateAnswers>& candidates,
                                         const QHash<QString, QString>& texts)
{
    QHash<QString, Seen> questions;
    for (int c = 0; c < candidates.size(); ++c) {
        for (const AnswerRow& row : candidates[c].answers) {
            auto found = questions.find(row.subjectid);
            if (found == questions.end())
                found = questions.insert(row.subjectid, Seen{row.type, {}});
            // A subjectid twice on one paper counts the candidate once, by the first row.
            if (!found->holders.isEmpty() && found->holders.constLast().candidate == c)
                continue;
            found->holders.append({c, &row});
        }
    }

    QList<QuestionAnalysis> analyses;
    analyses.reserve(questions.size());
    for (auto it = questions.cbegin(); it != questions.cend(); ++it) {
        const Seen& seen = it.value();
        QuestionAnalysis analysis;
        analysis.type = seen.type;
        analysis.subjectid = it.key();
        analysis.text = onOneLine(texts.value(it.key()));
        analysis.had = static_cast<int>(seen.holders.size());
        for (const Holder& holder : seen.holders)
            analysis.right += holder.row->right ? 1 : 0;
        analysis.facility = static_cast<double>(analysis.right) / analysis.had;
        const Spread spread = spreadOf(candidates, seen.holders);
        analysis.discrimination = static_cast<double>(spread.topMinusBottom) / spread.groupSize;
        findCommonWrong(seen.holders, analysis);

        // On the exact fractions, cross-multiplied: in doubles 3/5 − 2/5 is
        // 0.19999999999999996, which would call a discrimination of exactly 0.2 low.
        const bool hard = qint64(analysis.right) * 10 < qint64(analysis.had) * 3;
        const bool flat = qint64(spread.topMinusBottom) * 5 < spread.groupSize;
        QStringList hints;
        if (hard)
            hints << u"偏难"_s;
        if (flat)
            hints << u"区分度低"_s;
        analysis.hint = hints.join(u"，"_s);
        analyses.append(std::move(analysis));
    }
    std::sort(analyses.begin(), analyses.end(),
              [](const QuestionAnalysis& a, const QuestionAnalysis& b) {
                  return a.subjectid < b.subjectid;
              });
    return analyses;
}

int extremeGroupSize(int candidates)
{
    // In doubles 0.27 * 900 is 243.00000000000003, which ceil would make 244.
    const qint64 size = (qint64(27) * candidates + 99) / 100;
    return static_cast<int>(std::max<qint64>(size, 1));
}

QList<ScoreBand> scoreBands(std::optional<int> fullMarks, int highest)
{
    constexpr int kBands = 10;
    const int top = fullMarks && *fullMarks > 0 && *fullMarks >= highest
                        ? *fullMarks
                        : std::max(kBands, (highest + kBands - 1) / kBands * kBands);
    const int width = top >= kBands ? (top + kBands - 1) / kBands : 1;
    QList<ScoreBand> bands;
    for (int from = 0; from < top; from += width)
        bands.append({double(from), double(std::min(from + width, top)), 0});
    return bands;
}

ScoreDistribution distributionOf(const QList<int>& totals, std::optional<int> fullMarks)
{
    ScoreDistribution d;
    if (totals.isEmpty())
        return d;
    QList<int> sorted = totals;
    std::sort(sorted.begin(), sorted.end());
    d.count = static_cast<int>(sorted.size());
    d.lowest = sorted.constFirst();
    d.highest = sorted.constLast();

    qint64 sum = 0;
    for (const int t : sorted)
        sum += t;
    d.mean = static_cast<double>(sum) / d.count;
    const qsizetype middle = sorted.size() / 2;
    d.median =
        sorted.size() % 2 ? sorted[middle] : (double(sorted[middle - 1]) + sorted[middle]) / 2;
    double squares = 0;
    for (const int t : sorted)
        squares += (t - d.mean) * (t - d.mean);
    d.deviation = std::sqrt(squares / d.count);

    d.bands = scoreBands(fullMarks, d.highest);
    // In whole marks, so a total on a boundary belongs to the band above it and never
    // to both or neither through rounding.
    const int width = static_cast<int>(d.bands.constFirst().to);
    const qsizetype last = d.bands.size() - 1;
    for (const int t : sorted)
        ++d.bands[std::min<qsizetype>(t / width, last)].count;
    return d;
}

QString bandLabel(const ScoreBand& band)
{
    const auto bound = [](double value) {
        QString text = QString::number(value, 'f', 2);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text == u"-0"_s ? u"0"_s : text;
    };
    return bound(band.from) + u'-' + bound(band.to);
}

} // namespace korv::tally
