#include "platform/report/ReportViewer.h"

#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"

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

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!doc_ || page_ < 0 || page_ >= doc_->pageCount())
            return;
        if (cache_.isNull()) {
            const QSize size(int(doc_->def->page.width * scale_), int(doc_->def->page.height * scale_));
            cache_ = QImage(size, QImage::Format_RGB32);
            const double dpi = scale_ * 72.0;
            cache_.setDotsPerMeterX(qRound(dpi / 0.0254));
            cache_.setDotsPerMeterY(qRound(dpi / 0.0254));
            cache_.fill(Qt::white);
            QPainter ip(&cache_);
            try {
                renderPage(ip, *doc_, page_, dpi);
            } catch (const ReportError&) {
                // the viewer said so when the page was reached
            }
        }
        p.drawImage(Border, Border, cache_);
        p.setPen(Qt::black);
        p.drawRect(QRect(Border - 1, Border - 1, cache_.width() + 1, cache_.height() + 1));
    }

private:
    static constexpr int Border = 8;
    const Document* doc_ = nullptr;
    int page_ = 0;
    double scale_ = 1;
    QImage cache_;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("crv1"));
    auto* bar = new QHBoxLayout;
    const auto button = [this, bar](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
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
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != page_)
            showPage(v - 1);
    });
    connect(zoomBox_, &QComboBox::activated, this, &ReportViewer::zoomChosen);
    connect(close_, &QPushButton::clicked, this, &ReportViewer::closeRequested);
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(std::shared_ptr<const Document> doc)
{
    doc_ = std::move(doc);
    page_ = 0;
    zoom_ = 0;
    zoomBox_->setCurrentIndex(0);
    updateControls();
}

void ReportViewer::clear() { setDocument(nullptr); }

int ReportViewer::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void ReportViewer::showPage(int page)
{
    if (!doc_ || pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    try {
        doc_->ensurePage(page);
    } catch (const ReportError& e) {
        Q_EMIT readFailed(e.message());
    }
    // reading may have laid the pages out again (rows changed meanwhile)
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    updateControls();
}

void ReportViewer::setZoom(int zoom)
{
    zoom_ = zoom;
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
    const QSize room = scroll_->viewport()->size() - QSize(16, 16);
    if (zoom_ == 0)
        return std::max(0.05, std::min(room.width() / w, room.height() / h));
    if (zoom_ < 0)
        return std::max(0.05, (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / w);
    return zoom_ / 100.0 * logicalDpiX() / 72.0;
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (doc_ && zoom_ <= 0)
        view_->setPage(doc_.get(), page_, scale());
}

void ReportViewer::updateControls()
{
    const int n = pageCount();
    first_->setEnabled(n > 0 && page_ > 0);
    previous_->setEnabled(n > 0 && page_ > 0);
    next_->setEnabled(page_ + 1 < n);
    last_->setEnabled(page_ + 1 < n);
    pageBox_->blockSignals(true);
    pageBox_->setMaximum(std::max(1, n));
    pageBox_->setValue(page_ + 1);
    pageBox_->setEnabled(n > 1);
    pageBox_->blockSignals(false);
    pageCountLabel_->setText(QStringLiteral("of %1").arg(n));
    zoomBox_->setEnabled(n > 0);
    view_->setPage(doc_.get(), page_, scale());
}

} // namespace report
