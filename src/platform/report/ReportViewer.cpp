/*
 * Paints one laid-out page of a document at a time and keeps the navigation and zoom controls in
 * step with it. The buttons and the page box lead to showPage, which waits for the page, sets
 * page_ and calls updateControls; that sets the controls from the page count and hands document,
 * page and scale to PageView. Layout progress comes in as a queued call to layoutProgressed, which
 * refreshes the controls without replacing the page. PageView holds a bare pointer to what doc_
 * owns, so a change of doc_ must be followed by updateControls before the next paint.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

// One page, painted at the viewer's scale.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

    // Fixes the widget to the page plus a border on both sides, which gives the scroll area its
    // range: 612 points at scale 1.5 make 918 + 16 = 934 pixels. The cached image is dropped at
    // each call, so calling this costs a new rendering even when nothing changed.
    void setPage(const Document* doc, int page, double scale)
    {
        doc_ = doc;
        page_ = page;
        scale_ = scale;
        cache_ = QImage();
        if (doc_)
            setFixedSize(int(doc_->def->page.width * scale_) + 2 * Border, int(doc_->def->page.height * scale_) + 2 * Border);
        update();
    }

    // Paints the page again when it waited for values that may be known now.
    void valuesKnown()
    {
        // A page that was painted whole keeps its image, so progress reports do not render it over
        // and over.
        if (!whole_) {
            cache_ = QImage();
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        // Page 0 is also passed for a document that has no page yet, and a null document after
        // clear(); both leave just the background.
        if (!doc_ || page_ < 0 || page_ >= doc_->pageCount())
            return;
        // Rendered at the first paint after setPage, then only copied, as when the page is
        // scrolled.
        if (cache_.isNull()) {
            const QSize size(int(doc_->def->page.width * scale_), int(doc_->def->page.height * scale_));
            cache_ = QImage(size, QImage::Format_RGB32);
            // The scale is in pixels per point and an inch has 72 points: 1.5 gives 108 dpi, or
            // 4252 dots per metre below.
            const double dpi = scale_ * 72.0;
            cache_.setDotsPerMeterX(qRound(dpi / 0.0254));
            cache_.setDotsPerMeterY(qRound(dpi / 0.0254));
            cache_.fill(Qt::white);
            QPainter ip(&cache_);
            try {
                // False when a value was not known yet, so that valuesKnown paints the page again.
                // The catch sets true, or a failing page would be rendered at every progress
                // report.
                whole_ = renderPage(ip, *doc_, page_, dpi);
            } catch (const ReportError&) {
                // the viewer said so when the page was reached
                whole_ = true;
            }
        }
        p.drawImage(Border, Border, cache_);
        p.setPen(Qt::black);
        // drawRect covers one pixel more than the width and height given, so the outline falls
        // just outside the image on all four sides.
        p.drawRect(QRect(Border - 1, Border - 1, cache_.width() + 1, cache_.height() + 1));
    }

private:
    static constexpr int Border = 8;
    const Document* doc_ = nullptr;
    int page_ = 0;
    double scale_ = 1;
    QImage cache_;
    bool whole_ = true; // nothing of the page waited for a value known later
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("crv1"));
    auto* bar = new QHBoxLayout;
    // Adds each button to the bar as it is made, so the order of the calls is the order on screen.
    const auto button = [this, bar](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        // In a dialog an auto-default button would take the Enter key.
        b->setAutoDefault(false);
        b->setMaximumWidth(std::max(48, b->fontMetrics().horizontalAdvance(text) + 24));
        bar->addWidget(b);
        return b;
    };
    first_ = button("cmdFirstPage", QStringLiteral("|<"), QStringLiteral("First page"));
    previous_ = button("cmdPreviousPage", QStringLiteral("<"), QStringLiteral("Previous page"));
    pageBox_ = new QSpinBox(this);
    pageBox_->setObjectName(QStringLiteral("txtPage"));
    pageBox_->setMinimum(1);
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(this);
    pageCountLabel_->setObjectName(QStringLiteral("lblPageCount"));
    bar->addWidget(pageCountLabel_);
    next_ = button("cmdNextPage", QStringLiteral(">"), QStringLiteral("Next page"));
    last_ = button("cmdLastPage", QStringLiteral(">|"), QStringLiteral("Last page"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    // The item data is the zoom code that scale() reads: 0, -1 or a percentage.
    zoomBox_->addItem(QStringLiteral("Whole Page"), 0);
    zoomBox_->addItem(QStringLiteral("Page Width"), -1);
    for (int z : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    bar->addWidget(zoomBox_);
    bar->addStretch(1);
    close_ = button("cmdClose", QStringLiteral("Close"), QStringLiteral("Close the report"));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showLastPage(); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != page_)
            showPage(v - 1);
    });
    // activated is emitted for the user's choice only, so setCurrentIndex in setZoom does not come
    // back here.
    connect(zoomBox_, &QComboBox::activated, this, &ReportViewer::zoomChosen);
    connect(close_, &QPushButton::clicked, this, &ReportViewer::closeRequested);
    updateControls();
}

ReportViewer::~ReportViewer()
{
    // The progress callback captures this, and the shared document may live longer than the
    // viewer.
    if (doc_)
        doc_->forgetProgress();
}

void ReportViewer::setDocument(std::shared_ptr<const Document> doc)
{
    if (doc_)
        doc_->forgetProgress();
    doc_ = std::move(doc);
    page_ = 0;
    zoom_ = 0;
    zoomBox_->setCurrentIndex(0);
    if (doc_) {
        // the pages after the first are laid out while page 1 is shown
        doc_->layOutInBackground(
            [this] { QMetaObject::invokeMethod(this, &ReportViewer::layoutProgressed, Qt::QueuedConnection); });
    }
    updateControls();
}

void ReportViewer::layoutProgressed()
{
    // A queued call can arrive after the document was cleared or replaced, so only the present
    // doc_ is looked at.
    if (!doc_)
        return;
    if (doc_->complete()) {
        // the pass is over: an error it met is told, its connection given back
        try {
            doc_->ensurePage(page_);
        } catch (const ReportError& e) {
            Q_EMIT readFailed(e.message());
        }
    }
    // The page is not set again here, as that would drop its cached image at every report.
    updateControls(false);
    view_->valuesKnown();
}

void ReportViewer::showLastPage()
{
    if (!doc_)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        doc_->layOutAll();
        QApplication::restoreOverrideCursor();
    } catch (const ReportError& e) {
        QApplication::restoreOverrideCursor();
        Q_EMIT readFailed(e.message());
    }
    // Also reached after an error, to show the last of the pages laid out so far; without any,
    // showPage gets -1 and returns at once.
    showPage(pageCount() - 1);
}

void ReportViewer::clear() { setDocument(nullptr); }

int ReportViewer::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void ReportViewer::showPage(int page)
{
    if (!doc_ || pageCount() == 0)
        return;
    page = std::max(page, 0);
    try {
        // a page not laid out yet is waited for
        if (page >= pageCount())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        doc_->ensurePage(page);
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    } catch (const ReportError& e) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Q_EMIT readFailed(e.message());
    }
    // The document may have ended before the page asked for: page 12 of a document with 10 pages
    // becomes index 9.
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    updateControls();
}

void ReportViewer::setZoom(int zoom)
{
    zoom_ = zoom;
    // A percentage missing from the list, such as 125, still sets the scale; the box then keeps
    // its entry.
    const int i = zoomBox_->findData(zoom);
    if (i >= 0)
        zoomBox_->setCurrentIndex(i);
    updateControls();
}

void ReportViewer::zoomChosen(int index) { setZoom(zoomBox_->itemData(index).toInt()); }

double ReportViewer::scale() const
{
    if (!doc_)
        return 1;
    const double w = doc_->def->page.width, h = doc_->def->page.height;
    // The 16 pixels are PageView's border of 8 on both sides.
    const QSize room = scroll_->viewport()->size() - QSize(16, 16);
    // The tighter direction decides. The floor of 0.05 keeps the scale positive when the viewport
    // is smaller than the border.
    if (zoom_ == 0)
        return std::max(0.05, std::min(room.width() / w, room.height() / h));
    // Room for the vertical scroll bar is always left, so the page still fits the width when the
    // bar appears.
    if (zoom_ < 0)
        return std::max(0.05, (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / w);
    // 150 % on a 96 dpi screen gives 1.5 * 96 / 72 = 2 pixels per point.
    return zoom_ / 100.0 * logicalDpiX() / 72.0;
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Only the fitted zooms depend on the window's size; a percentage keeps its cached image.
    if (doc_ && zoom_ <= 0)
        view_->setPage(doc_.get(), page_, scale());
}

void ReportViewer::updateControls(bool showPage)
{
    const int n = pageCount();
    // while the pages are laid out there may be more than those counted
    const bool more = doc_ && !doc_->complete();
    first_->setEnabled(n > 0 && page_ > 0);
    previous_->setEnabled(n > 0 && page_ > 0);
    next_->setEnabled(page_ + 1 < n || more);
    last_->setEnabled(page_ + 1 < n || more);
    // Both setMaximum and setValue can emit valueChanged, which would lead back into showPage. The
    // maximum goes first because a value above it would be cut down to it.
    pageBox_->blockSignals(true);
    pageBox_->setMaximum(std::max(1, n));
    pageBox_->setValue(page_ + 1);
    pageBox_->setEnabled(n > 1);
    pageBox_->blockSignals(false);
    pageCountLabel_->setText(more ? QStringLiteral("of %1+").arg(n) : QStringLiteral("of %1").arg(n));
    zoomBox_->setEnabled(n > 0);
    if (showPage)
        view_->setPage(doc_.get(), page_, scale());
}

} // namespace report
