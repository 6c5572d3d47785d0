#ifndef NODEWRIGHT_QVAULTIMAGENODE_H
#define NODEWRIGHT_QVAULTIMAGENODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStaticImage;

/// The typed editor of image nodes: title and image type, a preview of the
/// picture (a JPEG file after a 32-bit length in Blob_1), and buttons that
/// export the picture to a file or replace it by a file's contents. An
/// import reaches the node at once; title and type are stored with the
/// other fields.
class QVaultImageNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultImageNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QLineEdit* titleEdit() const { return fTitleEdit; }
    QComboBox* typeCombo() const { return fTypeCombo; }
    QStaticImage* preview() const { return fPreview; }
    QPushButton* exportButton() const { return fExportButton; }
    QPushButton* importButton() const { return fImportButton; }

    /// The image type names, by Int32_1.
    static const QStringList& imageTypeNames();
    /// The folder of the picture file last exported or imported by any
    /// image editor; empty at start.
    static QString lastPictureFolder();
    static void setLastPictureFolder(const QString& folder);
    /// The export file name for a title: the title + ".jpg", with the
    /// characters file systems refuse replaced by "_".
    static QString exportFileName(const QString& title);

public slots:
    void IExportImage();
    void IImportImage();

protected:
    void IShowNode() override;

private:
    QLineEdit* fTitleEdit;
    QComboBox* fTypeCombo;
    QStaticImage* fPreview;
    QPushButton* fExportButton;
    QPushButton* fImportButton;
    WidgetSnapshot fShown;
};

#endif
