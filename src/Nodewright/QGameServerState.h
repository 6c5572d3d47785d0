#ifndef NODEWRIGHT_QGAMESERVERSTATE_H
#define NODEWRIGHT_QGAMESERVERSTATE_H

#include <QWidget>

class QComboBox;
class QSDLEditor;
class plNetGameServerState;

/// The view of one saved game-server state: a combo box of the objects the
/// state holds records for, and the state-record editor over the selected
/// object's record, edited in place. The state is not owned.
class QGameServerState : public QWidget {
    Q_OBJECT

public:
    explicit QGameServerState(QWidget* parent = nullptr);

    /// Shows a state; its "AgeSDLHook" object (the last one of that name)
    /// is selected first, else the first object.
    void setState(plNetGameServerState* state);
    plNetGameServerState* state() const { return fState; }
    /// Stores the value being edited into its record.
    void commitEdits();
    /// True when a record of the state was changed since it was shown or
    /// since `clearModified`.
    bool isModified() const;
    void clearModified();

    QComboBox* objectCombo() const { return fObjects; }
    QSDLEditor* editor() const { return fEditor; }

private slots:
    void objectChanged(int idx);

private:
    QComboBox* fObjects;
    QSDLEditor* fEditor;
    plNetGameServerState* fState = nullptr;
    // A change made to a record shown earlier.
    bool fModified = false;
};

#endif
