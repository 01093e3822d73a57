#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;

namespace corvane {

class COverView;

// " Mental Status Exam": twelve sections, each a choice from its list and a
// comment, turned into a written report in the patient record screen's note
// editor, which becomes the patient's mental status exam note (unsaved until
// the screen's update). The window belongs to the screen that opened it and
// closes with it; it stays open after generating, so the report can be
// generated again after changes.
class CMentalStatusExam : public QWidget {
    Q_OBJECT
public:
    explicit CMentalStatusExam(COverView *screen);

    // A new window for the screen, shown beside the screen's note editor
    // ("Create MSE").
    static CMentalStatusExam *Open(COverView *screen);
    // Places the exam beside the screen's note editor: at the left of the
    // screen's available area with the record screen to its right (narrowed
    // where needed) when both fit; otherwise in the strip left of the
    // editor, over the record screen's command column.
    static void PlaceBesideNote(COverView *screen, QWidget *exam);

    // "Generate Mental Status Exam Report".
    void GenerateMentalStatusReport();

    QComboBox *ChoiceList(int section) const { return choices_.at(size_t(section)); }
    QLineEdit *CommentField(int section) const { return comments_.at(size_t(section)); }

private:
    QPointer<COverView> screen_;
    std::vector<QComboBox *> choices_;
    std::vector<QLineEdit *> comments_;
};

} // namespace corvane
