#pragma once

namespace kav {

// Registers the goods catalogue's windows with the form registry: the goods
// list TF_Spxxgl, the goods add dialog TF_Spxxgl_Add (document forms open it
// with djContext set and read seleSn afterwards), the photo viewer
// TF_Spxxgl_Pic2 (picName = "<goods code>.jpg"), the camera dialog
// TF_Spxxgl_Pic, the warehouse list TF_Ckgl and the dictionaries TF_Dwgl,
// TF_Color, TF_Ggxh, TF_HJxx.
void registerMasterdataForms();

} // namespace kav
