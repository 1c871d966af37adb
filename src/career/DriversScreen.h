#pragma once
// The DRIVERS screen, reached from the profile screen: the installation's drivers with the one
// being played marked, and a name field for making and renaming one. CHOOSE plays as the
// driver picked in the list (their profile replaces the current one and the menu starts again
// from it), DELETE asks first and is refused for the driver being played. EXPORT writes the
// current profile into the data folder's "exports" folder and says where; IMPORT reads the
// export picked in the second list (or the file the field names), checks it whole and asks
// before it replaces a profile that holds anything.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/IDriverSession.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace paddock {

class DriversScreen : public Component {
  public:
    static constexpr const char* kExportExtension = ".paddock";
    static void Reflect(TypeBuilder<DriversScreen>& t);

    // The screen's widgets; any may be left out of a scene.
    Ref<Text> driverList;        ///< one line per driver
    Ref<Text> exportList;        ///< one line per export file found
    Ref<Text> exportFolderText;  ///< where exports go
    Ref<InputField> nameField;   ///< a driver's name, or an export's file name or path
    Ref<Text> messageText;       ///< what the last button did, or why not
    Ref<GameObject> confirmPanel;
    Ref<Text> confirmText;

    /// Reads the drivers and the export files again; the menu calls it on entering.
    void Refresh();

    // Bound to the buttons.
    void PrevDriver();
    void NextDriver();
    void CreateDriver();
    void ChooseDriver();
    void RenameDriver();
    void DeleteDriver();
    void PrevExport();
    void NextExport();
    void ExportProfile();
    void ImportProfile();
    void ConfirmYes();
    void ConfirmNo();

    /// Closes the question when one is open (Back and Escape answer no); false if none was.
    bool CloseQuestion();

    const std::vector<std::string>& drivers() const { return drivers_; }
    const std::vector<std::string>& exports() const { return exports_; }
    int selectedDriver() const { return driver_; }
    int selectedExport() const { return export_; }
    std::string message() const;
    /// The export folder of `session`: "exports" in its data folder.
    static std::string ExportFolder(const IDriverSession& session);

  private:
    enum class Question { None, Delete, Import };

    IDriverSession* Session();
    const std::string* Selected() const;
    std::string Typed() const;
    void Say(const std::string& text);
    void Ask(Question q, const std::string& subject, const std::string& text);
    /// The file IMPORT reads: the one the field names, else the picked export; empty if none.
    std::string ImportPath() const;
    void Import(const std::string& path, bool replace);
    void Show();

    std::vector<std::string> drivers_;
    std::vector<std::string> exports_;  ///< full paths, newest first
    int driver_ = 0;
    int export_ = 0;
    Question question_ = Question::None;
    std::string subject_;  ///< the driver or file the question is about
};

}  // namespace paddock
