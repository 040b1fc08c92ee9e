#pragma once
// One frame of a viewer split into parts (TGLViewer::SetParts), for every backend: the content
// drawn into each part and whatever goes over each picture.
#include <functional>
#include <vector>

#include "platform/app/Control.h"
#include "platform/viewer/GLViewer.h"

// The content over the whole width x height window when there are no parts; else the window's
// colour cleared black and its depth cleared, once for all parts, then the content into each part.
void RenderParts(TViewerContent& content, int width, int height, const std::vector<TBounds>& parts);

// draw(width, height) once for the whole window when there are no parts, else once for each part
// with the GL viewport set to it: width x height are that picture's pixels.
void ForEachPicture(int width, int height, const std::vector<TBounds>& parts,
                    const std::function<void(int width, int height)>& draw);
