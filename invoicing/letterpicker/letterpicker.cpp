// The letter-template selector control (see letterpicker.h).
#include "letterpicker.h"

#include "frmletterselector.h"
#include "templatefolder.h"

#include "factory.h"

QM_REGISTER_COMPONENT("QMLetter.LetterPicker", LetterPicker)

LetterPicker::LetterPicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LetterPicker"));
    // Nothing of it shows on its form.
    setFixedSize(0, 0);
    setVisible(false);
}

QString LetterPicker::Display(QString& FilterExt, QString& strDefaultDocPath)
{
    strDefaultDocPath = qm::letters::NormalisedFolder(strDefaultDocPath);
    return frmLetterSelector::shared()->Choose(FilterExt, strDefaultDocPath);
}
