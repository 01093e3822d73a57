#pragma once

#include "patients/CurrentPatient.h"
#include "patients/NoteType.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTextEdit;

namespace corvane {

class PatientScreens;
class PatientStore;

class CRichEditCtrl;
class CRulerRichEditCtrl;
class SpellingScreen;
struct PatientBlockValues;
enum class OverViewAction;

// Set (true) on a main window that closes every other window itself after
// its own close question; the screen then asks about unsaved changes in its
// own close instead of before that question.
inline constexpr const char *kClosesOtherWindowsProperty = "closesOtherWindows";

// "Patient Record": where the practice selects a patient, adds patients and
// chart entries, edits the identity and the notes, and reaches the other
// screens for that patient. Modeless; every "&PATIENT RECORDS" opens a new
// one, and the one opened last is the screen other windows address.
//
// No typed note is lost: every path that would replace or drop the editor's
// text asks "Save any changes made to your records?" first, and when the
// answer is Yes but the save fails the path stops with the screen unchanged.
class COverView : public QWidget {
    Q_OBJECT

public:
    // The screen reaches other subsystems through `screens`, which outlives
    // it, and counts itself among its open screens.
    explicit COverView(PatientScreens &screens, QWidget *parent = nullptr);
    ~COverView() override;

    // A new screen, shown (the "&PATIENT RECORDS" command).
    static COverView *Open(PatientScreens &screens, QWidget *parent);

    // The screens this one counts among, with their services.
    PatientScreens &screens() const { return screens_; }

    // Shows a chart entry of the store with its patient's chart-entry list.
    // False (screen unchanged) when the entry does not exist or unsaved
    // changes could not be saved first.
    bool ShowChartEntry(const QString &id, const QString &date, const QString &time);
    // Asks about unsaved changes (and saves on Yes); false when the save
    // failed, so the caller must not drop the editor's text.
    bool AskToSaveChanges();

    // The window's commands.
    void SelectPatient();
    void AddNewPatient();
    void AddNewChartEntry();
    bool UpdateRecord();
    void DeleteChartEntry();
    void DeletePatient();
    void AddPhoto();
    void SwitchNoteType(NoteType type);
    void ChooseChartEntry(int position);
    void EditPhysicianHeader();
    void ShowHelp();

    // For printing and e-mail: the formatted note of the checked type, and
    // its header picture at the end. Formatting replaces the editor's text,
    // so it asks about unsaved changes first; false when they could not be
    // saved (the editor is left as it was).
    bool FormatNoteForOutput();
    bool InsertHeaderPicture();

    NoteType checkedNoteType() const { return checkedType_; }
    bool patientSelected() const { return patientSelected_; }
    bool hasUnsavedChanges() const { return unsaved_; }
    CRulerRichEditCtrl *noteEditor() const { return editor_; }
    // The chart entry and patient this window shows; each window keeps its
    // own, so another window's selection never reaches it.
    const CurrentPatient &selection() const { return selection_; }
    // Keeps a note text produced for this screen's patient (the mental
    // status exam report) until it is saved or replaced.
    void KeepNoteText(NoteType type, const QString &text);
    CRichEditCtrl *photoBox() const { return photoBox_; }
    QComboBox *chartEntryList() const { return chartList_; }
    PatientBlockValues patientBlock() const;
    SpellingScreen *spelling() const { return spelling_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The store the screen shows and its current selection.
    PatientStore &store() const;
    CurrentPatient &current() const;

    enum Field {
        FirstName,
        LastName,
        Address,
        Telephone,
        Dob,
        Occupation,
        Ssn,
        Insurance1,
        Insurance2,
        Contact,
        Email,
        Date,
        Time,
        FieldCount
    };
    struct ScreenIdentityField {
        Field field;
        QString PatientIdentity::*member;
    };
    static const ScreenIdentityField kScreenIdentityFields[kIdentityPartCount];

    void buildWindow();
    QWidget *buildCommandColumn();
    QWidget *buildFieldsArea();
    void createIdentityFields(QWidget *area);
    void placeIdentityFields(QGridLayout *grid, QWidget *area);
    void addChartEntryRow(QGridLayout *grid, QWidget *area);
    void addPhotoBox(QGridLayout *grid, QWidget *area);
    QWidget *buildBottomRow();
    QToolButton *commandButton(const char *objectName) const;
    void refreshAvailability();
    void setCommandEnabled(const char *objectName, bool enabled);
    void runAction(OverViewAction action);

    CurrentPatient &useSelection();
    void keepSelection();
    bool saveShownEntry();
    void markUnsaved();
    void setUnsaved(bool unsaved);
    void setEditorText(const QString &text);
    void showCurrentSelection();
    void fillChartEntryList();
    void addOlderEntriesNotice(int older);
    void selectShownEntryInList();
    void showPhoto();
    void clearScreen();
    void checkType(NoteType type);
    int findShownPatientEntry(const QString &entryText) const;
    void resyncAfterFailedSave();
    void storeChanged();
    void followStore();
    void sendCommand(int command);
    void sendCommandForPatient(int command);
    void openInPopupBrowser(const QString &address);
    void pickDrugAndOpen(QString (*address)(const QString &));

    std::array<QLineEdit *, FieldCount> fields_ {};
    QLabel *idLabel_ = nullptr;
    QDateEdit *today_ = nullptr;
    QComboBox *chartList_ = nullptr;
    CRichEditCtrl *photoBox_ = nullptr;
    QLabel *photoHint_ = nullptr;
    CRulerRichEditCtrl *editor_ = nullptr;
    QButtonGroup *noteTypes_ = nullptr;
    QComboBox *marginList_ = nullptr;
    QCheckBox *checkSpelling_ = nullptr;
    QCheckBox *showDictionary_ = nullptr;
    QGroupBox *dictionaryArea_ = nullptr;
    QLabel *spellingStatus_ = nullptr;
    SpellingScreen *spelling_ = nullptr;

    CurrentPatient selection_;
    NoteType checkedType_ = NoteType::SoapNote;
    bool initialising_ = true;
    bool spellingScheduled_ = false; // the dictionaries are loaded after the first paint
    bool patientSelected_ = false;
    bool unsaved_ = false;
    // Set while an operation of this window changes the store: the change
    // is its own, shown already.
    bool changingStore_ = false;
    // The store's generation this window shows.
    quint64 seenGeneration_ = 0;
    int listPosition_ = -1; // the chart-entry list's selection before a choice
    QWidget *mainWindow_ = nullptr;
    PatientScreens &screens_;
};

// Scales every picture of the box that is larger than the box down to it,
// keeping its aspect; the picture's pixels stay as they are.
void FitPicturesInto(QTextEdit *box);

} // namespace corvane
