/*
 * Loads the compiled-in ICD-10-CM code list, the ICD-9-CM to ICD-10-CM mapping and its supplement
 * into one Icd10CodeList, then answers DSM code lookups and code searches from it. Read fills
 * codes_ and index_ (code to position in codes_) from the codes file and from the supplement's
 * "title" rows. It fills map_ from the GEM rows, and the supplement's "map" rows then replace the
 * GEM targets key by key. ForDsmCode turns mapped targets into billable codes, ForDsmLine narrows
 * them by the condition text, and the free functions format the result from the Shipped list.
 * Icd10Search copies the billable codes into parallel lowercase search strings and ranks matches
 * in three tiers.
 */
#include "reference/Icd10Codes.h"

#include <QFile>

#include <functional>

// The data files are compiled into this static library; referencing their
// initialiser keeps the linker from dropping them.
static void InitIcd10Resources()
{
    Q_INIT_RESOURCE(icd10cm);
}

namespace corvane {

namespace {
// Returns an empty array when the resource cannot be opened, so Read then sees no rows for that
// file.
QByteArray resource(const char *name)
{
    // The comma expression runs the resource initialiser exactly once, on the first call, through
    // the function-local static.
    static const bool initialised = (InitIcd10Resources(), true);
    Q_UNUSED(initialised);
    QFile file(QLatin1String(":/icd10cm/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data rows of a tab-separated file: '#' lines, the column line and
// rows with fewer than `columns` fields are left out.
QList<QStringList> rowsOf(const QByteArray &bytes, int columns, QString *firstLine = nullptr)
{
    QList<QStringList> rows;
    // Lines with Windows line ends keep their '\r' after this split, so it is chopped below before
    // any field is compared.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == 0 && firstLine)
            *firstLine = line;
        if (line.startsWith(QLatin1Char('#')) || i <= 1)
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Besides the field count, the first two fields must be non-empty, so a row such as
        // "\tX\tY" is left out.
        if (fields.size() >= columns && !fields.at(0).isEmpty() && !fields.at(1).isEmpty())
            rows.append(fields);
    }
    return rows;
}

QString withoutDot(const QString &code)
{
    QString key = code;
    key.remove(QLatin1Char('.'));
    return key;
}

// The ICD-10-CM category of the substance a DSM condition names.
QString substanceCategory(const QString &condition)
{
    // The first entry contained in the condition wins, so the order matters; several substances
    // share a category, for example "Caffeine" and "Amphetamine" both give "F15".
    static const char *const substances[][2] = { { "Alcohol", "F10" }, { "Opioid", "F11" }, { "Cannabis", "F12" },
        { "Sedative", "F13" }, { "Cocaine", "F14" }, { "Amphetamine", "F15" }, { "Caffeine", "F15" },
        { "Hallucinogen", "F16" }, { "Phencyclidine", "F16" }, { "Nicotine", "F17" }, { "Inhalant", "F18" },
        { "Other (or Unknown) Substance", "F19" }, { "Polysubstance", "F19" } };
    for (const auto &s : substances) {
        if (condition.contains(QLatin1String(s[0])))
            return QLatin1String(s[1]);
    }
    return QString();
}

// A filter that would remove every code is ignored: with {"F10.1", "F10.2"} and a predicate false
// for both, the input comes back unchanged. Each narrowing step in ForDsmLine therefore keeps at
// least what the previous step left.
QStringList keepIf(const QStringList &codes, const std::function<bool(const QString &)> &keep)
{
    QStringList kept;
    for (const QString &c : codes) {
        if (keep(c))
            kept.append(c);
    }
    return kept.isEmpty() ? codes : kept;
}
} // namespace

QString Icd10Text(const Icd10Code &code)
{
    return code.code + QLatin1Char(' ') + code.title;
}

const Icd10CodeList &Icd10CodeList::Shipped()
{
    // Built on the first call and shared afterwards; a resource that fails to open yields an empty
    // part of the list rather than an error.
    static const Icd10CodeList list = Read(resource("codes"), resource("gem"), resource("supplement"));
    return list;
}

Icd10CodeList Icd10CodeList::Read(const QByteArray &codes, const QByteArray &gem, const QByteArray &supplement)
{
    Icd10CodeList list;
    // A code already present is ignored, so the first title read wins; a supplement title for a
    // code the codes file has does not replace it.
    auto add = [&list](const QString &code, const QString &title, bool billable) {
        if (list.index_.contains(code))
            return;
        // index_ stores positions into codes_, so codes_ must keep the file order and never be
        // reordered after this.
        list.index_.insert(code, int(list.codes_.size()));
        list.codes_.append({ code, title, billable });
    };
    // Column 1 of the codes file is the billable flag; only the exact text "1" counts as billable.
    for (const QStringList &row : rowsOf(codes, 3, &list.source_))
        add(row.at(0), row.at(2), row.at(1) == QLatin1String("1"));
    // Several GEM rows with the same ICD-9-CM code append to one target list, in file order.
    for (const QStringList &row : rowsOf(gem, 2))
        list.map_[row.at(0)].append(row.at(1));
    QHash<QString, QStringList> own;
    for (const QStringList &row : rowsOf(supplement, 3)) {
        if (row.at(0) == QLatin1String("title"))
            add(row.at(1), row.at(2), true);
        else if (row.at(0) == QLatin1String("map"))
            own[row.at(1)].append(row.at(2));
    }
    // QHash::insert replaces the whole GEM target list for that key, so GEM targets and supplement
    // targets are never mixed.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        list.map_.insert(it.key(), it.value()); // the supplement stands over the GEM
    // "# source: " is 10 characters long, hence mid(10); a first line without that prefix is kept
    // as it is.
    if (list.source_.startsWith(QLatin1String("# source: ")))
        list.source_ = list.source_.mid(10);
    return list;
}

const Icd10Code *Icd10CodeList::find(const QString &code) const
{
    const auto it = index_.constFind(code);
    // The pointer points into codes_ and stays valid while this list exists and is left unchanged.
    return it == index_.cend() ? nullptr : &codes_.at(it.value());
}

bool Icd10CodeList::HasNoMapping(const QString &dsmCode) const
{
    const QStringList targets = map_.value(dsmCode.trimmed());
    // True only when the code is mapped and every target is "NoDx"; an unknown code or a list with
    // at least one other target gives false.
    return !targets.isEmpty() && targets.size() == targets.count(QStringLiteral("NoDx"));
}

QStringList Icd10CodeList::ForDsmCode(const QString &dsmCode) const
{
    QStringList out;
    // The key is trimmed, so " 296.32 " and "296.32" map alike; targets not in the code list are
    // skipped.
    for (const QString &target : map_.value(dsmCode.trimmed())) {
        const Icd10Code *code = find(target);
        if (!code)
            continue;
        // A billable target is added once. A header target instead expands to the billable codes
        // that follow it in codes_ while their code starts with the header, for example "F33" then
        // "F33.0", "F33.1" and so on, stopping at the first code outside the group.
        if (code->billable) {
            if (!out.contains(code->code))
                out.append(code->code);
            continue;
        }
        // A code split since the mapping was made: the billable codes under it.
        for (int i = index_.value(target) + 1; i < codes_.size() && codes_.at(i).code.startsWith(target); ++i) {
            if (codes_.at(i).billable && !out.contains(codes_.at(i).code))
                out.append(codes_.at(i).code);
        }
    }
    return out;
}

QStringList Icd10CodeList::ForDsmLine(const QString &dsmCode, const QString &condition) const
{
    // The substance-induced sleep disorders the DSM-IV-TR lists under 292.89
    // have had their own ICD-9-CM code, 292.85, since 2005.
    const bool drugSleep
        = dsmCode.trimmed() == QLatin1String("292.89") && condition.contains(QLatin1String("Sleep Disorder"));
    // The swap happens only for the trimmed key "292.89" together with "Sleep Disorder" in the
    // condition; every other line uses its own code.
    QStringList codes = ForDsmCode(drugSleep ? QStringLiteral("292.85") : dsmCode);
    // The substance filter runs first, then each word filter, then the NOS filter, each one
    // narrowing the result of the previous one.
    const QString category = substanceCategory(condition);
    if (!category.isEmpty())
        codes = keepIf(codes, [&category](const QString &c) { return c.startsWith(category); });
    const QString lower = condition.toLower();
    static const char *const words[] = { "anxiety", "mood", "sexual", "sleep", "delusions", "hallucinations",
        "delirium", "dementia", "amnestic", "perception", "intoxication", "withdrawal", "hypochondriasis", "dysmorphic",
        "catatonic", "undifferentiated" };
    // The words are matched as lowercase substrings of the condition, and then of each code's
    // title, so "Mood" in the condition keeps only codes whose title contains "mood".
    for (const char *word : words) {
        if (!lower.contains(QLatin1String(word)))
            continue;
        codes = keepIf(codes, [this, word](const QString &c) {
            const Icd10Code *code = find(c);
            return code && code->title.toLower().contains(QLatin1String(word));
        });
    }
    // A disorder "not otherwise specified" is the unspecified one.
    if (condition.split(QLatin1Char(' ')).contains(QLatin1String("NOS"))) {
        // "NOS" must be a whole space-separated token with that exact case, so "NOS)" or "nos" do
        // not trigger this filter.
        codes = keepIf(codes, [this](const QString &c) {
            const Icd10Code *code = find(c);
            return code && code->title.contains(QLatin1String("unspecified"), Qt::CaseInsensitive);
        });
    }
    return codes;
}

QString Icd10Column(const QStringList &codes, bool noMapping)
{
    // An empty list gives "none" only when the mapping explicitly says "NoDx"; an unknown code
    // gives an empty string.
    if (codes.isEmpty())
        return noMapping ? QStringLiteral("none") : QString();
    constexpr int shown = 3;
    QString text = codes.mid(0, shown).join(QStringLiteral(", "));
    // With five codes the text is "a, b, c +2 more".
    if (codes.size() > shown)
        text += QStringLiteral(" +%1 more").arg(codes.size() - shown);
    return text;
}

QString Icd10ColumnForDsm(const QString &dsmCode, const QString &condition)
{
    const Icd10CodeList &list = Icd10CodeList::Shipped();
    // HasNoMapping is asked only for its "none" text, which Icd10Column uses just when no codes
    // are left.
    return Icd10Column(list.ForDsmLine(dsmCode, condition), list.HasNoMapping(dsmCode));
}

QString Icd10Tooltip(const QString &dsmCode, const QString &condition)
{
    const Icd10CodeList &list = Icd10CodeList::Shipped();
    QStringList lines;
    for (const QString &code : list.ForDsmLine(dsmCode, condition)) {
        if (const Icd10Code *c = list.find(code))
            lines.append(Icd10Text(*c));
    }
    // Codes that find cannot resolve are not shown, so a line can end up empty even when
    // ForDsmLine returned codes.
    if (lines.isEmpty())
        return list.HasNoMapping(dsmCode) ? QStringLiteral("No ICD-10-CM code") : QString();
    return QStringLiteral("ICD-10-CM:\n") + lines.join(QLatin1Char('\n'));
}

Icd10Search::Icd10Search(const Icd10CodeList &list)
{
    // Only billable codes are searchable; entries_, codeKeys_ and haystack_ grow together, so
    // index i names the same code in all three.
    for (const Icd10Code &c : list.codes()) {
        if (!c.billable)
            continue;
        entries_.append(c);
        const QString key = withoutDot(c.code).toLower();
        codeKeys_.append(key);
        // The leading space lets " " + word match the start of any word, the code included.
        haystack_.append(
            QLatin1Char(' ') + c.code.toLower() + QLatin1Char(' ') + key + QLatin1Char(' ') + c.title.toLower());
    }
}

QList<int> Icd10Search::Find(const QString &query, int limit) const
{
    // The query is split on spaces only, and empty words are dropped; a query of spaces alone
    // returns no results.
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> tiers[3];
    if (words.isEmpty())
        return {};
    const QString first = words.first();
    // Removing the dot lets "f33.1" and "f331" both match the code key "f331".
    const QString firstKey = withoutDot(first);
    const QString wordStart = QLatin1Char(' ') + first;
    for (int i = 0; i < haystack_.size(); ++i) {
        const QString &text = haystack_.at(i);
        bool all = true;
        for (const QString &w : words) {
            if (!text.contains(w)) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        // Tier 0 is a code whose dotless key starts with the first word; tier 1 is any word, title
        // or code, that starts with the first word; tier 2 is a plain substring match. For
        // "depress", "F32.0 Major depressive disorder" is tier 1.
        const int tier = !firstKey.isEmpty() && codeKeys_.at(i).startsWith(firstKey) ? 0
            : text.contains(wordStart)                                               ? 1
                                                                                     : 2;
        tiers[tier].append(i);
        // Once tier 0 alone fills the limit, lower tiers could never be shown, so the scan stops
        // early.
        if (tier == 0 && tiers[0].size() >= limit)
            break;
    }
    // The tiers are concatenated in order, each in code order, and then cut to the limit.
    QList<int> out = tiers[0] + tiers[1] + tiers[2];
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

} // namespace corvane
