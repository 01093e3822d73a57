#pragma once

#include <QWidget>

namespace corvane {

// The home panel, tab "Choose the Desired Function".
class CChoiceDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CChoiceDlg(QWidget *parent = nullptr);
};

} // namespace corvane
