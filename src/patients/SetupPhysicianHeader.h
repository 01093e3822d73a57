#pragma once

#include <QDialog>

class QLineEdit;

namespace corvane {

// "Setup Physician Header": the six values of the header above formatted
// notes, kept in "CustomPhysicianHeader.txt". It shows the file's values
// (empty fields when there is no file yet) and writes all six on OK.
class SetupPhysicianHeader : public QDialog {
    Q_OBJECT

public:
    explicit SetupPhysicianHeader(QWidget *parent = nullptr);

    void accept() override;

private:
    QLineEdit *fields_[6] = {};
};

} // namespace corvane
