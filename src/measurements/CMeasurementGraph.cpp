/*
 * Builds the measurement page: a scale picker and score field, the Gaussian plot with the scale's
 * figures and view buttons, shading buttons, a column of result labels and a list of external
 * links. The scale, shading, scores and conversion live in the shared MeasurementSession; the view
 * is kept in view_. SelectScale, SelectView, SelectShading and a successful CalculateScore all end
 * in DrawGaussianPlot. DrawGaussianPlot recomputes the conversion once a score has been
 * calculated, hands a full state to the plot and refreshes every label from the session. The
 * constructor must create all widgets before the connections and the first SelectScale, which use
 * them.
 */
#include "measurements/CMeasurementGraph.h"

#include "measurements/CMeasurementTypes.h"
#include "platform/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

namespace {

struct ViewRow {
    PlotView view;
    const char *caption;
};
// The order sets the order of the Show buttons; each button's id is its view's enum value, so
// PlotView(id) turns a clicked id back into a view.
const ViewRow kViews[] = {
    { PlotView::StandardDeviations, "Standard Deviations" },
    { PlotView::TestValues, "Test Values" },
    { PlotView::ZScore, "Z-Score" },
    { PlotView::TScore, "T-Score" },
    { PlotView::Percentiles, "Percentiles" },
    { PlotView::Stanines, "Stanines" },
};

QFont CaptionFont()
{
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setBold(true);
    return f;
}

QFont ValueFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

QLabel *ValueLabel(QWidget *parent, const QColor &colour)
{
    auto *value = new QLabel(parent);
    value->setFont(ValueFont());
    value->setAutoFillBackground(true);
    QPalette p = value->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, colour);
    value->setPalette(p);
    // The minimum width is taken from a sample string in the value font, so the column does not
    // shrink or grow as values change.
    value->setMinimumWidth(QFontMetrics(ValueFont()).horizontalAdvance(QStringLiteral("ACT (highschool) test  ")));
    // Values can be selected with the mouse so they can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

} // namespace

QStringList CMeasurementGraph::ReferenceAddresses()
{
    // These follow the scale names in the links list, after the scale entries.
    return {
        QStringLiteral("https://en.wikipedia.org/wiki/Normal_curve_equivalent"),
        QStringLiteral("https://www.britannica.com/topic/normal-curve-equivalent"),
        QStringLiteral("https://dictionary.apa.org/t-score"),
        QStringLiteral("https://en.wikipedia.org/wiki/Standard_score"),
        QStringLiteral("https://www.itl.nist.gov/div898/handbook/eda/section3/eda3661.htm"),
    };
}

CMeasurementGraph::CMeasurementGraph(
    MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , openAddress_(std::move(openAddress))
{
    setObjectName(QStringLiteral("measurementGraphPage"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);

    left->addWidget(scoreEntry());
    left->addWidget(plotTabs(), 1);
    left->addLayout(shadingChoice());
    outer->addLayout(resultsColumn());

    // Return in the score field calculates, as the Calculate button does.
    connect(scoreEdit_, &QLineEdit::returnPressed, this, [this] { CalculateScore(); });
    // activated fires only on a user's choice, not on the setCurrentIndex inside SelectScale, so
    // the two do not call each other.
    connect(scaleCombo_, &QComboBox::activated, this, [this](int index) { SelectScale(index); });
    connect(viewGroup_, &QButtonGroup::idClicked, this, [this](int id) { SelectView(PlotView(id)); });
    connect(shadingGroup_, &QButtonGroup::idClicked, this,
        [this](int id) { SelectShading(MeasurementSession::Shading(id)); });
    // Each links entry's text goes through MeasurementSearchAddress to the callback; with no
    // callback a choice does nothing.
    connect(linksCombo_, &QComboBox::activated, this, [this](int index) {
        if (openAddress_)
            openAddress_(MeasurementSearchAddress(linksCombo_->itemText(index)));
    });
    // Each edit redraws without recalculating, so the shading, marker and results follow whether
    // the field is empty.
    connect(scoreEdit_, &QLineEdit::textChanged, this, [this] { DrawGaussianPlot(); });

    // Each opening starts on the Wechsler IQ scale, no shading and the SD
    // view, keeping the last calculated values.
    session_->shading = MeasurementSession::Shading::None;
    // SelectScale sets the combo, the percentile button, the scale labels and the first drawing.
    SelectScale(kWechslerIqScale);
}

// Select a scale and enter a score.
QWidget *CMeasurementGraph::scoreEntry()
{
    auto *entry = new QGroupBox(QStringLiteral("Selct Test and Enter Score"), this);
    auto *entryLayout = new QGridLayout(entry);
    auto *scaleLabel = new QLabel(QStringLiteral("Select Measurement Type"), entry);
    scaleCombo_ = new QComboBox(entry);
    scaleCombo_->setObjectName(QStringLiteral("scaleCombo"));
    // The combo is filled in scale order, so a combo index is the scale index used everywhere
    // else.
    for (int i = 0; i < kScaleCount; ++i)
        scaleCombo_->addItem(QString::fromLatin1(Scale(i).name));
    scaleLabel->setBuddy(scaleCombo_);
    auto *scoreLabel = new QLabel(QStringLiteral("Enter Score"), entry);
    scoreEdit_ = new QLineEdit(entry);
    scoreEdit_->setObjectName(QStringLiteral("scoreEdit"));
    // The validator only limits the characters to digits, points and minus signs; CheckScore does
    // the real parsing and range check.
    scoreEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[.0-9-]*")), scoreEdit_));
    scoreLabel->setBuddy(scoreEdit_);
    auto *calculate = new QPushButton(QStringLiteral("Calculate"), entry);
    calculate->setObjectName(QStringLiteral("calculateButton"));
    // As the default button it is pressed by Enter.
    calculate->setDefault(true);
    entryLayout->addWidget(scaleLabel, 0, 0);
    entryLayout->addWidget(scaleCombo_, 1, 0);
    entryLayout->addWidget(scoreLabel, 0, 1);
    entryLayout->addWidget(scoreEdit_, 1, 1);
    entryLayout->addWidget(calculate, 1, 2);
    connect(calculate, &QPushButton::clicked, this, [this] { CalculateScore(); });
    return entry;
}

// The plot in its single tab, with the scale's figures above it and the
// views below.
QWidget *CMeasurementGraph::plotTabs()
{
    auto *tabs = new QTabWidget(this);
    auto *plotPage = new QWidget(tabs);
    auto *plotLayout = new QGridLayout(plotPage);
    auto addScaleLabel = [&](const QString &caption, int column, bool bold) {
        auto *c = new QLabel(caption, plotPage);
        auto *v = ValueLabel(plotPage, Qt::blue);
        // The minimum width from ValueLabel is dropped so all five scale figures fit in one row.
        v->setMinimumWidth(0);
        if (bold)
            v->setFont(CaptionFont());
        v->setAccessibleName(caption);
        plotLayout->addWidget(c, 0, column);
        plotLayout->addWidget(v, 1, column);
        return v;
    };
    plotScaleName_ = addScaleLabel(QStringLiteral("Test Selected"), 0, true);
    plotLowest_ = addScaleLabel(QStringLiteral("Lowest score:"), 1, false);
    plotHighest_ = addScaleLabel(QStringLiteral("Highest score:"), 2, false);
    plotMean_ = addScaleLabel(QStringLiteral("Mean:"), 3, false);
    plotSd_ = addScaleLabel(QStringLiteral("Standard Deviation:"), 4, false); // the value is the SD
    plot_ = new CGaussianPlot(plotPage);
    // The plot spans all five columns, and its row takes the spare height.
    plotLayout->addWidget(plot_, 2, 0, 1, 5);
    plotLayout->setRowStretch(2, 1);
    auto *showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(QStringLiteral("Show:"), plotPage));
    viewGroup_ = new QButtonGroup(this);
    for (const ViewRow &row : kViews) {
        auto *button = new QRadioButton(QString::fromLatin1(row.caption), plotPage);
        viewGroup_->addButton(button, int(row.view));
        showRow->addWidget(button);
    }
    showRow->addStretch(1);
    // setChecked does not emit idClicked, so this only makes the buttons match the initial view.
    viewGroup_->button(int(PlotView::StandardDeviations))->setChecked(true);
    plotLayout->addLayout(showRow, 3, 0, 1, 5);
    tabs->addTab(plotPage, QStringLiteral("Standard Deviations"));
    return tabs;
}

QLayout *CMeasurementGraph::shadingChoice()
{
    auto *shadingRow = new QHBoxLayout;
    shadingGroup_ = new QButtonGroup(this);
    // Button ids are the Shading enum's values, read back with MeasurementSession::Shading(id).
    const QPair<MeasurementSession::Shading, QString> shadings[] = {
        { MeasurementSession::Shading::None, QStringLiteral("No shading") },
        { MeasurementSession::Shading::Below, QStringLiteral("Shade below score") },
        { MeasurementSession::Shading::Above, QStringLiteral("Shade above score") },
    };
    for (const auto &s : shadings) {
        auto *button = new QRadioButton(s.second, this);
        shadingGroup_->addButton(button, int(s.first));
        shadingRow->addWidget(button);
    }
    shadingRow->addStretch(1);
    // Matches the None shading the constructor puts into the session.
    shadingGroup_->button(int(MeasurementSession::Shading::None))->setChecked(true);
    return shadingRow;
}

// The results, as labelled texts, and the external links.
QLayout *CMeasurementGraph::resultsColumn()
{
    auto *right = new QVBoxLayout;
    auto *results = new QGroupBox(QStringLiteral("Calculated Results"), this);
    auto *resultsLayout = new QGridLayout(results);
    // One counter serves captions and headers: header 0, entered data 1 to 5, header 6, converted
    // scores 7 to 10.
    int row = 0;
    auto *entered = new QLabel(QStringLiteral("Data Entered"), results);
    entered->setFont(CaptionFont());
    resultsLayout->addWidget(entered, row++, 0, 1, 2);
    // These captions must match those in ShowResults exactly, since resultLabel finds labels by
    // caption text.
    for (const char *caption : { "Test Selected:", "Score Entered:", "Mean", "Standard Deviation:", "Range:" })
        addValue(resultsLayout, QString::fromLatin1(caption), Qt::black, row++);
    auto *converted = new QLabel(QStringLiteral("Converted Scores"), results);
    converted->setFont(CaptionFont());
    resultsLayout->addWidget(converted, row++, 0, 1, 2);
    for (const char *caption : { "z-Score:", "T-Score:", "Percentile:", "Stanine:" })
        addValue(resultsLayout, QString::fromLatin1(caption), Qt::red, row++);
    right->addWidget(results);

    auto *linksLabel = new QLabel(QStringLiteral("External Links"), this);
    linksCombo_ = new QComboBox(this);
    linksCombo_->setObjectName(QStringLiteral("externalLinksCombo"));
    for (int i = 0; i < kScaleCount; ++i)
        linksCombo_->addItem(QString::fromLatin1(Scale(i).name));
    linksCombo_->addItems(ReferenceAddresses());
    // Index -1 leaves the list blank, so choosing any item, the first included, fires activated.
    linksCombo_->setCurrentIndex(-1);
    linksLabel->setBuddy(linksCombo_);
    right->addWidget(linksLabel);
    right->addWidget(linksCombo_);
    right->addStretch(1);
    return right;
}

QLabel *CMeasurementGraph::addValue(QLayout *layout, const QString &caption, const QColor &colour, int row)
{
    // layout must be a QGridLayout; only the results grid is passed.
    auto *grid = static_cast<QGridLayout *>(layout);
    auto *c = new QLabel(caption, layout->parentWidget());
    c->setFont(CaptionFont());
    QLabel *value = ValueLabel(layout->parentWidget(), colour);
    value->setObjectName(caption);
    grid->addWidget(c, row, 0);
    grid->addWidget(value, row, 1);
    // values_ keeps caption and label pairs in the order they were added.
    values_.append({ caption, value });
    return value;
}

QLabel *CMeasurementGraph::resultLabel(const QString &caption) const
{
    // The first pair with an equal caption wins; an unknown caption gives nullptr, which
    // ShowResults skips.
    for (const auto &v : values_) {
        if (v.first == caption)
            return v.second;
    }
    return nullptr;
}

QRadioButton *CMeasurementGraph::viewButton(PlotView view) const
{
    // qobject_cast gives nullptr when the group has no such button.
    return qobject_cast<QRadioButton *>(viewGroup_->button(int(view)));
}

void CMeasurementGraph::SelectScale(int index)
{
    // The session is set first because refreshScaleLabels and DrawGaussianPlot read it.
    session_->scaleIndex = index;
    scaleCombo_->setCurrentIndex(index);
    QRadioButton *percentiles = viewButton(PlotView::Percentiles);
    // The percentile view is disabled while the percentile scale is chosen.
    percentiles->setEnabled(index != kPercentileScale);
    if (index == kPercentileScale && view_ == PlotView::Percentiles) {
        // The view cannot stay on a button that is now disabled.
        viewButton(PlotView::StandardDeviations)->setChecked(true);
        // setChecked does not emit idClicked, so view_ is set here directly.
        view_ = PlotView::StandardDeviations;
    }
    refreshScaleLabels();
    DrawGaussianPlot();
}

void CMeasurementGraph::SelectView(PlotView view)
{
    view_ = view;
    if (QRadioButton *button = viewButton(view))
        button->setChecked(true);
    DrawGaussianPlot();
}

void CMeasurementGraph::SelectShading(MeasurementSession::Shading shading)
{
    session_->shading = shading;
    // The button is checked here too for calls from code; the redraw goes through CalculateScore,
    // which checks the score text first.
    shadingGroup_->button(int(shading))->setChecked(true);
    CalculateScore();
}

bool CMeasurementGraph::CalculateScore()
{
    double score = 0;
    QString message;
    // On a failed check the message is shown and the session's scores are left as they were.
    if (!CheckScore(scoreEdit_->text(), session_->scaleIndex, &score, &message)) {
        ShowImportantMessage(message);
        return false;
    }
    session_->enteredScore = score;
    // trunc goes toward zero: 97.8 gives 97 and -1.5 gives -1.
    session_->integerScore = static_cast<int>(std::trunc(score));
    DrawGaussianPlot();
    return true;
}

void CMeasurementGraph::DrawGaussianPlot()
{
    const bool scoreText = !scoreEdit_->text().isEmpty();
    // Before the first calculated score the stored conversion is kept as it is.
    if (session_->scoreCalculated())
        session_->conversion = Convert(session_->scaleIndex, view_, session_->enteredScore);

    // A full state is built each time; setState triggers the repaint.
    CGaussianPlot::State state;
    state.scaleIndex = session_->scaleIndex;
    state.view = view_;
    state.shading = session_->shading;
    state.scoreText = scoreText;
    state.scoreCalculated = session_->scoreCalculated();
    state.conversion = session_->conversion;
    plot_->setState(state);
    refreshScaleLabels();
    ShowResults();
}

void CMeasurementGraph::refreshScaleLabels()
{
    const ScoreScale &scale = Scale(session_->scaleIndex);
    // The scale-wide texts do not depend on a score, so no score is passed and only scale, mean
    // and sd are used.
    const ResultTexts texts = FormatResults(session_->scaleIndex, false, 0, 0, {});
    plotScaleName_->setText(texts.scale);
    plotLowest_->setText(QString::number(scale.lowest));
    plotHighest_->setText(QString::number(scale.highest));
    plotMean_->setText(texts.mean);
    plotSd_->setText(texts.sd);
}

void CMeasurementGraph::ShowResults()
{
    // Score texts show only with a non-empty field and a calculated score; clearing the field
    // hides them while the session keeps its values.
    const bool entered = !scoreEdit_->text().isEmpty() && session_->scoreCalculated();
    const ResultTexts t = FormatResults(
        session_->scaleIndex, entered, session_->integerScore, session_->enteredScore, session_->conversion);
    // The captions must match the ones given to addValue, or resultLabel finds no label.
    const QPair<const char *, QString> rows[] = {
        { "Test Selected:", t.scale },
        { "Score Entered:", t.score },
        { "Mean", t.mean },
        { "Standard Deviation:", t.sd },
        { "Range:", t.range },
        { "z-Score:", t.z },
        { "T-Score:", t.t },
        { "Percentile:", t.percentile },
        { "Stanine:", t.stanine },
    };
    for (const auto &row : rows) {
        const QString caption = QString::fromLatin1(row.first);
        if (QLabel *label = resultLabel(caption)) {
            label->setText(row.second);
            // Screen readers read the caption with the value.
            QString name = caption;
            // "Test Selected:" gives the accessible name "Test Selected", then a space and the
            // value.
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            label->setAccessibleName(name + QLatin1Char(' ') + row.second);
        }
    }
}

} // namespace corvane
