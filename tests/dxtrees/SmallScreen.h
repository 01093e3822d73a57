#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

// Headless runs get one 1280 x 720 screen, the smallest the program is
// made for, instead of the offscreen platform's default. Call before the
// application object is made.
inline void UseSmallScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-screen-1280x720.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}
