#pragma once

#include <string>

// Shared data-file and asset folders, relative to the working directory (the
// folder that holds Config/, Data/ and Assets/). Users concatenate a folder,
// a name and, for data files, FileExtension.
inline const std::string XmlExtension = ".xml";
inline const std::string FileExtension = XmlExtension;

inline const std::string AssetsFolder = "Assets/";
inline const std::string ModelsFolder = AssetsFolder + "Models/";
inline const std::string TexturesFolder = AssetsFolder + "Textures/";
inline const std::string SpriteSheetsFolder = AssetsFolder + "SpriteSheets/";
inline const std::string AudioFolder = AssetsFolder + "Audio/";
inline const std::string LoadingScreenFolder = AssetsFolder + "LoadingScreen/";

inline const std::string DataFolder = "Data/";
inline const std::string ArchetypesFolder = DataFolder + "Archetypes/";
inline const std::string LevelsFolder = DataFolder + "Levels/";
inline const std::string ScenesFolder = DataFolder + "Scenes/";

inline const std::string ConfigFolder = "Config/";
