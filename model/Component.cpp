#include "model/Component.h"

namespace toroid {

void Component::attach(Form &form, std::string name, int page)
{
    m_form = &form;
    m_name = std::move(name);
    m_page = page;
}

void RadioButton::setChecked(bool checked)
{
    if (checked && m_partner) {
        m_partner->m_checked = false;
        m_partner->noteChange();
    }
    m_checked = checked;
    noteChange();
}

void RadioButton::pair(RadioButton &a, RadioButton &b)
{
    a.m_partner = &b;
    b.m_partner = &a;
}

} // namespace toroid
