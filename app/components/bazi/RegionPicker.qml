import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// China's provinces, cities and areas in three wheels. Opened on an area code (or a
// province code), it gives back the chosen province, city and area with names and codes.
AppDialog {
    id: picker

    property int province: 0
    property int city: 0
    property int area: 0
    readonly property var provinceList: RegionData.provinces()
    readonly property var cityList: RegionData.cities(province)
    readonly property var areaList: RegionData.areas(province, city)

    // {province: {name, code}, city: {...}, area: {...}}
    signal picked(var choice)

    title: "选择出生地址"
    width: Math.min(520, (parent ? parent.width : 520) - 24)

    function openAt(code) {
        const indexes = RegionData.indexesOf(code || "110000")
        province = indexes[0]
        city = indexes[1]
        area = indexes[2]
        open()
    }

    function choice() {
        return {
            province: provinceList[province],
            city: cityList[Math.min(city, cityList.length - 1)],
            area: areaList[Math.min(area, areaList.length - 1)]
        }
    }

    onProvinceChanged: { city = 0; area = 0 }
    onCityChanged: area = 0

    contentItem: RowLayout {
        spacing: 0
        PickerColumn {
            objectName: "provinceColumn"
            Layout.preferredWidth: 1
            itemCount: picker.provinceList.length
            selected: picker.province
            textAt: i => picker.provinceList[i] ? picker.provinceList[i].name : ""
            onChosen: i => picker.province = i
        }
        PickerColumn {
            objectName: "cityColumn"
            Layout.preferredWidth: 1
            itemCount: picker.cityList.length
            selected: picker.city
            textAt: i => picker.cityList[i] ? picker.cityList[i].name : ""
            onChosen: i => picker.city = i
        }
        PickerColumn {
            objectName: "areaColumn"
            Layout.preferredWidth: 1
            itemCount: picker.areaList.length
            selected: picker.area
            textAt: i => picker.areaList[i] ? picker.areaList[i].name : ""
            onChosen: i => picker.area = i
        }
    }

    footer: DialogButtonBox {
        DialogButton { objectName: "cancelButton"; text: "取消"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        DialogButton { objectName: "confirmButton"; text: "确定"; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        onAccepted: { const c = picker.choice(); picker.close(); picker.picked(c) }
        onRejected: picker.close()
    }
}
