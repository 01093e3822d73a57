/*
 * Adds a two-row grid of 26 letter buttons above the inherited DSM code list; each button calls
 * OnLetterCommand with its command number, which turns it back into a letter and refills the list
 * through FillDsmCodeList.
 */
#include "reference/CABCDlg.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace corvane {

namespace {
constexpr int kFirstLetterCommand = 1000;
constexpr int kLettersPerRow = 13;
} // namespace

CABCDlg::CABCDlg(const ReferenceServices &services, QWidget *parent)
    : CDsmCodeListView(services, QStringLiteral("CABCDlg"), QString(), parent)
{
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 26; ++i) {
        const QChar letter(QLatin1Char(char('A' + i)));
        auto *button = new QPushButton(QString(letter), this);
        button->setObjectName(QStringLiteral("letter") + letter);
        button->setAccessibleName(QStringLiteral("Conditions beginning with ") + letter);
        button->setAutoDefault(false);
        button->setMinimumWidth(24);
        button->setMaximumWidth(40);
        const int command = kFirstLetterCommand + i;
        connect(button, &QPushButton::clicked, this, [this, command] { OnLetterCommand(command); });
        // Thirteen per row: A to M on row 0, N to Z on row 1; e.g. index 14 ('O') lands in row 1,
        // column 1.
        grid->addWidget(button, i / kLettersPerRow, i % kLettersPerRow);
        letters_.append(button);
    }
    aboveList()->addLayout(grid);
}

QPushButton *CABCDlg::letterButton(QChar letter) const
{
    // Lowercase letters and other characters fall outside 0 to 25 and give null.
    const int index = letter.unicode() - u'A';
    return index >= 0 && index < letters_.size() ? letters_.at(index) : nullptr;
}

void CABCDlg::OnLetterCommand(int command)
{
    const int index = command - kFirstLetterCommand;
    // Commands outside 1000 to 1025 are ignored.
    if (index < 0 || index >= 26)
        return;
    FillDsmCodeList(QChar(QLatin1Char(char('A' + index))));
}

void CABCDlg::OnInitialUpdate()
{
    FillDsmCodeList(QLatin1Char('A'));
}

} // namespace corvane
