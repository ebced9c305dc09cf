#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace korv::core {

// The desk's copy of the settings row, read once at start-up. The numbers are the
// 16-bit values the windows and the paper assembly work with.
struct PaperSettings
{
    QString Biaoti;
    std::int16_t SCNo = 0;
    std::int16_t SMNo = 0;
    std::int16_t SJNo = 0;
    std::int16_t STNo = 0;
    std::int16_t ZNo = 0;
    std::int16_t SCfs = 0;
    std::int16_t SMfs = 0;
    std::int16_t SJfs = 0;
    std::int16_t STfs = 0;
    bool ZFjs = false;     // true: the clock counts up
    std::int16_t JSsj = 0; // minutes
    bool LxKs = false;     // true: examination mode, false: practice mode
    QString mima;
    bool TmLx = false; // true: questions shuffled within each type, once per attempt
    bool XxLx = false; // true: options of choice questions shuffled, once per attempt
    bool YxCk = true;  // true: a candidate who has handed in may sit the exam again
    bool DsJj = false; // true: an examination counted down is handed in when its time is up

    // Questions on a paper, all four types together. Each count is at most 32767, so
    // the sum fits an int.
    int questionCount() const { return SCNo + SMNo + SJNo + STNo; }
    // Questions on a paper of each type, index typeIndex(): single choice first.
    std::array<int, 4> perType() const { return {SCNo, SMNo, SJNo, STNo}; }
    // Marks for a right answer of each type, index typeIndex().
    std::array<int, 4> marksPerType() const { return {SCfs, SMfs, SJfs, STfs}; }

    bool countsUp() const { return ZFjs; }
    bool isExamination() const { return LxKs; }
    bool shufflesQuestions() const { return TmLx; }
    bool shufflesOptions() const { return XxLx; }
    bool allowsRetake() const { return YxCk; }
    bool handsInAtEnd() const { return DsJj; }

    bool operator==(const PaperSettings&) const = default;
};

} // namespace korv::core
