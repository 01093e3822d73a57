#pragma once

#include "platform/tabview/CTabFormView.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceServices.h"

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

class QPushButton;
class QVBoxLayout;

namespace corvane {

// Fills the visible and the hidden list of a paired view from text `id`.
void FillPairedLists(QListWidget *visible, QListWidget *hidden, int id);
// Fills a two-column report list from text `id`: the first column captioned
// `heading` (headingWidth pixels), the second "Link" (800).
void FillNameLinkList(QTreeWidget *list, int id, const QString &heading, int headingWidth);
// The same from lines already read.
void FillNameLinkRows(QTreeWidget *list, const QList<NameLinkRow> &rows, const QString &heading, int headingWidth);

// A report list: single selection of whole rows, left-aligned columns of the
// given captions and widths, rows in the order added.
QTreeWidget *NewReportList(QWidget *parent, const QString &objectName);
void SetReportColumns(QTreeWidget *list, const QStringList &captions, const QList<int> &widths);

struct MedicationTable;
// Empties a report list and gives it exactly the columns and rows of a
// built-in table.
void FillTableList(QTreeWidget *list, const MedicationTable &table);

// The selection caption: a centred label drawn in `colour` on white.
QLabel *NewSelectionCaption(QWidget *parent, const QColor &colour, const QString &text);

// The visible list and the hidden list of a paired view, with the paired
// selection: the caption names the chosen row and its link is shown.
class CPairedLists : public QWidget {
    Q_OBJECT

public:
    CPairedLists(const ReferenceServices &services, QLabel *caption, bool resolveDocuments, QWidget *parent = nullptr);

    void Fill(int id);
    QListWidget *visibleList() const { return visible_; }
    QListWidget *hiddenList() const { return hidden_; }
    // What selecting a row of the visible list does (OnPairedListSelect).
    void OnSelect(int row);

private:
    ReferenceServices services_;
    QLabel *caption_;
    bool resolveDocuments_;
    QListWidget *visible_;
    QListWidget *hidden_;
};

// The common frame of the reference views: a centred title, then a row with
// the selection label and its caption, then the view's own content. The
// button (MedScape or ICD-10 Codes) sits at the top left.
class CReferenceView : public CTabFormView {
    Q_OBJECT

public:
    CReferenceView(const ReferenceServices &services, const QString &objectName, QWidget *parent);

    QLabel *caption() const { return caption_; }
    QPushButton *serviceButton() const { return button_; }

protected:
    // Builds the frame; the content goes into contentLayout().
    void BuildFrame(const QString &title, const QString &selectionLabel, const QColor &captionColour,
        const QString &captionText, const QString &buttonText, const QString &buttonAddress);
    QVBoxLayout *contentLayout() const { return content_; }
    const ReferenceServices &services() const { return services_; }
    // Runs a row selection's answer: the caption, then the web view.
    void Apply(const RowSelection &selection);

private:
    ReferenceServices services_;
    QLabel *caption_ = nullptr;
    QPushButton *button_ = nullptr;
    QVBoxLayout *content_ = nullptr;
};

// Family of the medication views that show one reference text in paired
// lists (visible and hidden), selected by OnPairedListSelect.
struct PairedViewShape {
    const char *objectName;
    const char *title;
    const char *selectionLabel;
    int text;
    bool resolveDocuments;
};

class CPairedListView : public CReferenceView {
    Q_OBJECT

public:
    CPairedListView(const ReferenceServices &services, const PairedViewShape &shape, QWidget *parent);
    CPairedLists *lists() const { return lists_; }

protected:
    void OnInitialUpdate() override;

private:
    int text_;
    CPairedLists *lists_;
};

// Family of the medication views with a built-in table above and a
// name/link list of a reference text below.
struct TwoListViewShape {
    const char *objectName;
    const char *title;
    const MedicationTable &(*table)();
    const char *lowerHeading;
    int text;
};

class CTwoListView : public CReferenceView {
    Q_OBJECT

public:
    CTwoListView(const ReferenceServices &services, const TwoListViewShape &shape, QWidget *parent);
    QTreeWidget *tableList() const { return table_; }
    QTreeWidget *nameLinkList() const { return lower_; }

protected:
    void OnInitialUpdate() override;

private:
    TwoListViewShape shape_;
    QTreeWidget *table_;
    QTreeWidget *lower_;
};

// What selecting a row of a built-in table does (OnTableSelect): the link
// of its last column is shown, its second column goes into the caption.
void ConnectTableSelection(QTreeWidget *list, const ReferenceServices &services, QLabel *caption);
// What selecting a row of a name/link list does (OnNameLinkSelect).
void ConnectNameLinkSelection(QTreeWidget *list, const ReferenceServices &services, QLabel *caption);

// The colours of the selection captions.
inline const QColor kMedicationCaptionColour = QColor(255, 0, 0);
inline const QColor kDsmCaptionColour = QColor(0, 0, 255);

} // namespace corvane
