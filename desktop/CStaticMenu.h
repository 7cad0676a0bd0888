// The one button kind of the program's own windows: a picture that changes when the mouse is over it,
// may act as a toggle, and sends its id when pressed. Captions are drawn into its pictures once.
// User-interface thread.
#pragma once

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace corvane {

// Where and how a caption is drawn into the pictures, and in which colours.
enum class CaptionStyle {
    PageButton,     // wide page buttons of the main window
    CrawlClose,     // the crawl window's Close button: as PageButton, in its own colours
    Toolbar,        // grid toolbar buttons: a line under the picture
    ToolbarToggle,  // grid filter toggles: as Toolbar, with a colour for the on picture
};

class CStaticMenu : public QWidget {
    Q_OBJECT

public:
    enum class Picture { Normal, Hover, Disabled, On };

    CStaticMenu(int id, QWidget* parent = nullptr);

    int Id() const { return id_; }

    // Pictures by bitmap number; 0 leaves one empty. The button takes the normal picture's size.
    void LoadBitmaps(int normal, int hover, int disabled = 0, int on = 0);
    void SetPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& disabled = {}, const QPixmap& on = {});

    // A toggle flips its on state at every press and rests on its on picture while on.
    void SetToggle(bool on);
    bool IsToggle() const { return toggle_; }
    bool IsOn() const { return on_; }
    void SetOn(bool on);

    // With the flag set, disabling shows the disabled picture and enabling the normal one.
    void SetShowsDisabledPicture(bool shows) { showsDisabledPicture_ = shows; }

    // Draws `caption` into the loaded pictures as `style` says.
    void SetCaption(const QString& caption, CaptionStyle style);
    const QString& Caption() const { return caption_; }

    // Shown 500 ms after the mouse came to rest on the button.
    void SetTip(const QString& tip) { tip_ = tip; }
    const QString& Tip() const { return tip_; }

    Picture Current() const { return current_; }
    QSize sizeHint() const override;

signals:
    // The button was pressed; its id, for the window's command handler.
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    Picture Resting() const;
    void Show(Picture picture);
    const QPixmap& PixmapOf(Picture picture) const;
    void ShowTip();

    int id_;
    QPixmap normal_;
    QPixmap hover_;
    QPixmap disabled_;
    QPixmap onPicture_;
    Picture current_ = Picture::Normal;
    bool hovering_ = false;
    bool toggle_ = false;
    bool on_ = false;
    bool showsDisabledPicture_ = false;
    QString caption_;
    QString tip_;
    QTimer tipTimer_;
};

}  // namespace corvane
