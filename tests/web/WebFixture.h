/*
 * Each WebFixture first writes its pages and the PDF into a temporary data folder, then builds the
 * window. The page form becomes the central widget, a wide label is added to the status bar, and a
 * WebNavigator is given the form, the status bar and the label before the window is shown. Members
 * are declared so that the data folder is destroyed after the window. The form and label are
 * children of the window.
 */
#pragma once

// A main web view with its status bar and navigation service, over a
// private data folder holding two small pages and a real PDF document.

#include "TestSupport.h"

#include "web/CWebBrowser2.h"
#include "web/CWebPageForm.h"
#include "web/WebNavigator.h"

#include <QLabel>
#include <QMainWindow>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStatusBar>
#include <QWebEngineHistory>

namespace corvane::test {

// Returns false when the painter cannot open the writer, and otherwise what end() reports once the
// document is finished.
inline bool WritePdf(const QString &path, const QString &text)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // The rectangle is in the writer's device units, so the text sits at the top left of the A5
    // page.
    painter.drawText(QRect(0, 0, 2000, 400), text);
    return painter.end();
}

inline QByteArray PageHtml(const QString &title)
{
    return "<html><head><title>" + title.toUtf8() + "</title></head><body><p id='text'>" + title.toUtf8()
        + " body</p></body></html>";
}

struct WebFixture {
    WebFixture()
    {
        WriteAll(data.file(QStringLiteral("Page1.htm")), PageHtml(QStringLiteral("First")));
        WriteAll(data.file(QStringLiteral("Page2.htm")), PageHtml(QStringLiteral("Second")));
        WriteAll(data.file(QStringLiteral("Test_Web_Page.htm")), PageHtml(QStringLiteral("Start")));
        WritePdf(data.file(QStringLiteral("Pain Medications.pdf")), QStringLiteral("Pain Medications"));
        window.resize(1000, 700);
        form = new CWebPageForm(&window);
        window.setCentralWidget(form);
        pane = new QLabel(window.statusBar());
        pane->setMinimumWidth(600);
        window.statusBar()->addWidget(pane);
        navigator = new WebNavigator(form, window.statusBar(), pane, &window);
        window.show();
    }

    CWebBrowser2 *browser() const { return form->browser(); }
    // Gives the file URL of a name inside the data folder, for comparing with what the view shows.
    QString fileUrl(const QString &bareName) const { return QUrl::fromLocalFile(data.file(bareName)).toString(); }
    // Reads the history's current entry, so it gives the address the view committed to rather than
    // one still loading.
    QString committedUrl() const { return browser()->history()->currentItem().url().toString(); }

    TempDataFolder data;
    QMainWindow window;
    CWebPageForm *form = nullptr;
    QLabel *pane = nullptr;
    WebNavigator *navigator = nullptr;
};

} // namespace corvane::test
