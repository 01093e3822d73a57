// orvik-billbench: the bill store on a practice's worth of bills. Load is
// measured against `cat` of the file, a save (the first after loading, and
// later ones) against one write of the same bytes with fsync.
#include "billing/BillingDataTool.h"
#include "billing/BillingStore.h"
#include "platform/DataFolder.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace corvane;

namespace {
double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void writeWithFsync(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int bills = qEnvironmentVariableIsSet("ORVIK_BENCH_BILLS") ? qEnvironmentVariableIntValue("ORVIK_BENCH_BILLS") : 10000;
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    QTemporaryDir temp;
    const QString folder = qEnvironmentVariableIsSet("ORVIK_BENCH_DIR") ? qEnvironmentVariable("ORVIK_BENCH_DIR") : temp.path();
    SetDataFolderOverride(folder);
    const QString path = QDir(folder).filePath(QLatin1String(kBillingFileName));
    if (!QFile::exists(path)) {
        QString error;
        if (!GenerateBills(folder, bills, 1500, 1, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QByteArray bytes;
    ReadWholeFile(path, &bytes);
    BillingStore &store = BillingStore::instance();
    const std::string cat = "cat '" + path.toStdString() + "' > /dev/null";

    std::vector<double> catMs, loadMs, writeMs, firstSaveMs, laterSaveMs, safeMs;
    const QString plain = QDir(folder).filePath(QStringLiteral("plain-copy"));
    for (int i = 0; i < runs; ++i) {
        catMs.push_back(timeMs([&] {
            if (std::system(cat.c_str()) != 0)
                std::fprintf(stderr, "cat failed\n");
        }));
        loadMs.push_back(timeMs([&] { store.Load(nullptr); }));
        writeMs.push_back(timeMs([&] { writeWithFsync(plain, bytes); }));
        firstSaveMs.push_back(timeMs([&] { store.Save(nullptr); }));
        laterSaveMs.push_back(timeMs([&] { store.Save(nullptr); }));
        safeMs.push_back(timeMs([&] { SaveFileSafely(plain, bytes, nullptr); }));
    }
    QFile::remove(plain);
    const double c = medianMs(catMs), l = medianMs(loadMs), w = medianMs(writeMs);
    const double f = medianMs(firstSaveMs), s = medianMs(laterSaveMs);
    std::printf("%d bills, %lld bytes, median of %d runs\n", store.size(), static_cast<long long>(bytes.size()), runs);
    std::printf("cat                        %8.2f ms\n", c);
    std::printf("load                       %8.2f ms\n", l);
    std::printf("write with fsync           %8.2f ms\n", w);
    std::printf("save, first after load     %8.2f ms\n", f);
    std::printf("save, later                %8.2f ms\n", s);
    std::printf("safe save of the bytes     %8.2f ms\n", medianMs(safeMs));
    std::printf("load / cat                 %.2f  (target <= 1.25)\n", l / c);
    std::printf("first save / write+fsync   %.2f  (target <= 1.5)\n", f / w);
    std::printf("later save / write+fsync   %.2f  (target <= 1.5)\n", s / w);
    return 0;
}
