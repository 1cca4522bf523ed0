#pragma once
// The preview of a report: one page at a time, the whole page at first,
// with page navigation (first, previous, page number, next, last), zoom and
// a close button whose press is the viewer's close request. Page 1 shows at
// once; the other pages are laid out meanwhile on a thread of the document's
// own ("of 12+" counts them until the last), and values known only at the
// end (the number of pages) are painted when known.
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace report {

struct Document;
class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setDocument(std::shared_ptr<const Document> doc);
    const Document* document() const { return doc_.get(); }
    void clear();

    int pageCount() const;
    int currentPage() const { return page_; }   // 0-based
    // Shows the page, waiting for it to be laid out when it is not yet.
    void showPage(int page);
    // Shows the last page once every page is laid out.
    void showLastPage();

    // The zoom: 0 the whole page, -1 the page width, else a percentage.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    // Device pixels per point at the current zoom.
    double scale() const;

Q_SIGNALS:
    void closeRequested();
    // The report's rows could not be read.
    void readFailed(const QString& message);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateControls(bool showPage = true);
    void zoomChosen(int index);
    // More pages laid out, or the pass ended.
    void layoutProgressed();

    std::shared_ptr<const Document> doc_;
    int page_ = 0;
    int zoom_ = 0;
    QPushButton* first_;
    QPushButton* previous_;
    QSpinBox* pageBox_;
    QLabel* pageCountLabel_;
    QPushButton* next_;
    QPushButton* last_;
    QComboBox* zoomBox_;
    QPushButton* close_;
    QScrollArea* scroll_;
    PageView* view_;
};

} // namespace report
